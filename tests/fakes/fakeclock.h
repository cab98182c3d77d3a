/*
 * Gives tests control of time: it moves only through advance() and set(), so nothing has to wait.
 */
#pragma once

#include "core/support/clock.h"

// A clock that stands still until told otherwise.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1714557600, Qt::UTC))
        : m_now(start)
    {}
    QDateTime now() const override { return m_now; }
    // Negative seconds move it back.
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
};
