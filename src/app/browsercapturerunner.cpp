/*
 * Posts each capture to a serial queue and sends its result back to the runner's own thread, where
 * the running flag is cleared and the signal sent.
 */
#include "app/browsercapturerunner.h"

BrowserCaptureRunner::BrowserCaptureRunner(BrowserCapture::Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("Browser capture")))
{}

BrowserCaptureRunner::~BrowserCaptureRunner()
{
    // The capture ends before anything it reports to goes.
    m_queue.reset();
}

bool BrowserCaptureRunner::start()
{
    if (m_running)
        return false;
    m_running = true;
    m_queue->post([runner = this, services = m_services] {
        Result<VantleCandidate> result = BrowserCapture::capture(services);
        QMetaObject::invokeMethod(
            runner,
            [runner, result = std::move(result)] {
                // Cleared before the signal, so that a slot connected to finished() can start the
                // next capture at once.
                runner->m_running = false;
                Q_EMIT runner->finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}
