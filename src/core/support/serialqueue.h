#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>

// One worker thread that runs jobs one after another, in the order they were
// posted. A job's captures are released on the worker too, so that handing it
// a large value to drop costs the poster nothing.
class SerialQueue {
public:
    explicit SerialQueue(const QString &name);
    // Runs every job still queued, then ends the thread.
    ~SerialQueue();

    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted so far has run.
    void waitForIdle();

private:
    void work();

    QMutex m_mutex;
    QWaitCondition m_posted;
    QWaitCondition m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    QThread *m_thread = nullptr;
};
