#pragma once

#include "core/model/vantle.h"

#include <QList>

// The orders of the settings window's lists of Vantles.
class LinkOrder {
public:
    // By name in natural order; equal names keep the library's order (the
    // per-Vantle shortcuts).
    static QList<Vantle> byName(QList<Vantle> items);
    // By name in natural order; equal names by target, compared as plain text
    // of their canonical forms ("Manage links").
    static QList<Vantle> byNameThenTarget(QList<Vantle> items);
};
