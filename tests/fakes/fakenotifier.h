#pragma once

#include "core/ports/notifier.h"

#include <QList>

// Keeps what would have been shown.
class FakeNotifier : public Notifier {
public:
    void post(const Notification &notification) override { posted << notification; }
    QList<Notification> posted;
};
