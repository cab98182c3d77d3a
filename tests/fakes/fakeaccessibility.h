/*
 * In-memory versions of what is needed to read other applications' windows and to run browser
 * scripts. A test builds a tree of FakeElement, files its root under a process id in
 * FakeAccessibilityReader::windows, and names the application in front through FakeFrontmostApp.
 * The code under test then walks the tree through the ordinary interface while the fakes count or
 * record the calls.
 */
#pragma once

#include "core/ports/accessibilityreader.h"
#include "core/ports/browserscripting.h"
#include "core/ports/frontmostapp.h"

#include <QHash>
#include <QStringList>

// An element of a made-up window that counts how often its children were
// read, so a test can see which parts a search entered.
class FakeElement : public AccessibleElement {
public:
    AccessibleRole role() const override { return m_role; }
    QString identifier() const override { return m_identifier; }
    QString description() const override { return m_description; }
    std::optional<QString> value() const override { return m_value; }
    std::optional<QString> url() const override { return m_url; }
    QList<std::shared_ptr<const AccessibleElement>> children() const override
    {
        // Counted per call, even for an element without children, so 0 means a search never looked
        // below this element.
        ++childReads;
        // Copies pointers, not elements: the caller gets read-only access to the same objects the
        // test holds.
        return {m_children.cbegin(), m_children.cend()};
    }

    // The role stays Other, so a group is a plain container unless the caller changes it.
    static std::shared_ptr<FakeElement> group(QList<std::shared_ptr<FakeElement>> children = {})
    {
        auto element = std::make_shared<FakeElement>();
        element->m_children = std::move(children);
        return element;
    }
    static std::shared_ptr<FakeElement> webDocument(QList<std::shared_ptr<FakeElement>> children)
    {
        auto element = group(std::move(children));
        element->m_role = AccessibleRole::WebDocument;
        return element;
    }
    static std::shared_ptr<FakeElement> field(QString identifier, QString description,
                                              std::optional<QString> value,
                                              AccessibleRole role = AccessibleRole::TextField)
    {
        auto element = std::make_shared<FakeElement>();
        element->m_role = role;
        element->m_identifier = std::move(identifier);
        element->m_description = std::move(description);
        element->m_value = std::move(value);
        return element;
    }
    // `element` under `levels` plain groups.
    static std::shared_ptr<FakeElement> nested(std::shared_ptr<FakeElement> element, int levels)
    {
        // Wraps from the inside out: with 2 levels the result is a group holding a group holding
        // the element, and with 0 it is the element itself.
        for (int i = 0; i < levels; ++i)
            element = group({element});
        return element;
    }

    // Elements are shared, so a child added here also shows up in a tree already handed to the
    // reader.
    void append(std::shared_ptr<FakeElement> child) { m_children << std::move(child); }
    void setURL(QString url) { m_url = std::move(url); }

    // Mutable because children() is const in the interface but still has to count.
    mutable int childReads = 0;

private:
    AccessibleRole m_role = AccessibleRole::Other;
    QString m_identifier;
    QString m_description;
    std::optional<QString> m_value;
    std::optional<QString> m_url;
    QList<std::shared_ptr<FakeElement>> m_children;
};

class FakeAccessibilityReader : public AccessibilityReader {
public:
    bool isTrusted() override
    {
        ++trustChecks;
        return trusted;
    }
    bool requestTrust() override
    {
        ++trustRequests;
        // Only answers; `trusted` is unchanged, so a test that wants later checks to succeed has
        // to set it itself.
        return turnsOn;
    }
    std::shared_ptr<const AccessibleElement> focusedWindow(const FrontmostApplication &app) override
    {
        // Gives a null pointer for a process id without an entry. `trusted` is not consulted here.
        return windows.value(app.processId);
    }

    bool trusted = true;
    // What asking to turn the service on answers.
    bool turnsOn = true;
    int trustChecks = 0;
    int trustRequests = 0;
    QHash<qint64, std::shared_ptr<FakeElement>> windows;
};

class FakeFrontmostApp : public FrontmostApp {
public:
    std::optional<FrontmostApplication> frontmost() const override { return app; }
    // Empty means that no application is in front.
    std::optional<FrontmostApplication> app;
};

// Answers every script with the same outcome and keeps the scripts.
class FakeBrowserScripting : public BrowserScripting {
public:
    Outcome run(const QString &source) override
    {
        scripts << source;
        return outcome;
    }
    Outcome outcome;
    QStringList scripts;
};
