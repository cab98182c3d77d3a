#pragma once

#include "core/capture/browsercapture.h"
#include "core/support/serialqueue.h"

#include <QObject>

#include <memory>

// Runs captures of the browser tab on a thread of their own: reading another
// application may wait for it, and the windows must not. One capture at a
// time; a press while one runs is ignored (a second would read the same tab).
class BrowserCaptureRunner : public QObject {
    Q_OBJECT

public:
    explicit BrowserCaptureRunner(BrowserCapture::Services services, QObject *parent = nullptr);
    // Waits for a capture that is running.
    ~BrowserCaptureRunner() override;

    // False when a capture is running already.
    bool start();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(const Result<VantleCandidate> &result);

private:
    BrowserCapture::Services m_services;
    std::unique_ptr<SerialQueue> m_queue;
    bool m_running = false;
};
