#pragma once

#include "core/model/vantlekind.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A recognised destination that is not saved yet.
struct VantleCandidate {
    QString target;
    QString name;
    VantleKind kind;
    std::optional<QByteArray> bookmarkData;
};
