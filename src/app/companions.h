#pragma once

#include "core/model/vantle.h"
#include "core/model/vantlecandidate.h"
#include "core/support/result.h"

#include <QList>

#include <functional>

class QWidget;

// The windows and services the application hands work to beyond the shelf:
// the add editor, notifications, browser capture, the settings window and
// the help overlay.
class Companions {
public:
    virtual ~Companions() = default;

    // The add editor for these candidates (none: an empty editor).
    virtual void beginAdd(const QList<VantleCandidate> &candidates, QWidget *relativeTo) = 0;
    // The editor for a Vantle of the library, and the icon picker for one.
    virtual void beginEdit(const Vantle &vantle, QWidget *relativeTo) = 0;
    virtual void chooseIcon(const Vantle &vantle, QWidget *relativeTo) = 0;
    // One notification for the Vantles one add made without the editor.
    virtual void notifyAdded(const QList<Vantle> &added) = 0;
    // Reads the front browser tab and hands `done` a candidate, or a message
    // saying why not, once it has read it. A capture asked for while one runs
    // is dropped.
    virtual void captureBrowserTab(std::function<void(const Result<VantleCandidate> &)> done) = 0;
    virtual void showSettings(QWidget *over) = 0;
    virtual void showHelp(QWidget *over) = 0;
    // The settings window's list of links to the data file.
    virtual void refreshDataLinks() {}
    // The per-Vantle shortcuts that could not be registered.
    virtual void setUnavailableShortcuts(const QSet<QUuid> &) {}
};
