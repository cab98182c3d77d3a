#pragma once

#include "core/ports/frontmostapp.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// What the search for an address field needs to know of an element's role.
enum class AccessibleRole {
    Other,
    // A field the user types into (an entry, a text, a combo box).
    TextField,
    // Web page content: never examined or descended into.
    WebDocument,
};

// One element of another application's accessibility tree. Every read
// answers "nothing" (an empty text, no value, no children) when the element
// cannot be read: it went away, the application did not answer in time, or it
// does not offer what was asked.
class AccessibleElement {
public:
    virtual ~AccessibleElement() = default;
    virtual AccessibleRole role() const = 0;
    virtual QString identifier() const = 0;
    virtual QString description() const = 0;
    virtual std::optional<QString> value() const = 0;
    // The address of the page a window shows; none when the window does not
    // say.
    virtual std::optional<QString> url() const = 0;
    virtual QList<std::shared_ptr<const AccessibleElement>> children() const = 0;
};

// Reads other applications' windows through the platform's accessibility
// service, which the user may have to turn on first.
class AccessibilityReader {
public:
    virtual ~AccessibilityReader() = default;
    virtual bool isTrusted() = 0;
    // Turns the service on (or asks the user to allow this program); true
    // when it is on now. Programs already running may only read it later.
    virtual bool requestTrust() = 0;
    // The application's active window; none when it has none or cannot be
    // read.
    virtual std::shared_ptr<const AccessibleElement>
    focusedWindow(const FrontmostApplication &app) = 0;
};
