#pragma once

#include "core/shortcuts/keyboardshortcut.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>

class GlobalHotKeyRegistry;
class LibraryStore;
class Preferences;

// Binds the program's global shortcuts: the four of the application, from the
// preferences, and one for each Vantle that has one and whose combination no
// earlier shortcut holds. A binding is made again only when what it depends
// on changed: opening a Vantle touches no key grab.
class ShortcutBinder : public QObject {
    Q_OBJECT

public:
    ShortcutBinder(GlobalHotKeyRegistry &registry, const Preferences &preferences,
                   const LibraryStore &store, QObject *parent = nullptr);

    // The application's shortcuts whose combination changed.
    void bindApplicationShortcuts();
    // The Vantles' shortcuts when their set or the application's changed;
    // `always` binds them again anyway (a combination may have been freed).
    void bindVantleShortcuts(bool always = false);
    // Every shortcut again: the hot-key system's answers may have changed.
    void rebindAll();

    const QList<quint32> &vantleHotKeyIDs() const { return m_vantleHotKeyIDs; }
    // Vantles whose shortcut another shortcut or program holds.
    const QSet<QUuid> &unavailable() const { return m_unavailable; }

Q_SIGNALS:
    void showShelfPressed();
    void addPressed();
    void pastePressed();
    void favoritePressed();
    void vantlePressed(const QUuid &id);
    void unavailableChanged(const QSet<QUuid> &ids);
    // Shortcuts left unbound because they hold no Ctrl, Alt or Super, each
    // once: "Space (Show Dodazev)".
    void shortcutsIgnored(const QStringList &which);

private:
    struct VantleBinding {
        qsizetype position = 0;
        QUuid id;
        KeyboardShortcut shortcut;
        friend bool operator==(const VantleBinding &, const VantleBinding &) = default;
    };
    QList<KeyboardShortcut> applicationShortcuts() const;
    // Whether `shortcut` may be bound; if not, `what` is told once.
    bool admit(const KeyboardShortcut &shortcut, const QString &what, QStringList &ignored);

    GlobalHotKeyRegistry &m_registry;
    const Preferences &m_preferences;
    const LibraryStore &m_store;
    QList<std::optional<KeyboardShortcut>> m_boundApplication;
    // What the Vantles' bindings were made from.
    std::optional<std::pair<QList<KeyboardShortcut>, QList<VantleBinding>>> m_boundFrom;
    QList<quint32> m_vantleHotKeyIDs;
    QSet<QUuid> m_unavailable;
    QSet<QString> m_toldIgnored;
};
