#include "core/support/serialqueue.h"

#include <pthread.h>
#include <sched.h>

SerialQueue::SerialQueue(const QString &name)
{
    m_thread = QThread::create([this] { work(); });
    m_thread->setObjectName(name);
    m_thread->start();
}

SerialQueue::~SerialQueue()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_posted.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

void SerialQueue::post(std::function<void()> job)
{
    const QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_posted.wakeOne();
}

void SerialQueue::waitForIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_running || !m_jobs.empty())
        m_idle.wait(&m_mutex);
}

void SerialQueue::work()
{
    // A batch thread never preempts the thread that woke it: posting a job
    // leaves the poster running on its core instead of waiting for the next
    // balancing of the run queues. It still gets its fair share of the CPU.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (m_jobs.empty() && !m_stopping)
            m_posted.wait(&m_mutex);
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        // Whatever the job held goes here, off the posting thread.
        job = nullptr;
        lock.relock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.wakeAll();
    }
}
