#pragma once

#include "core/model/vantlekind.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One saved destination. Fields are in their defined order, so a Vantle is made
// with designated initializers: `Vantle{.name = …, .target = …, .kind = …}`;
// fields left out take the defaults below (a new id, created and modified now).
struct Vantle {
    QUuid id = QUuid::createUuid();
    QString name;
    QString target;
    VantleKind kind;
    QStringList tags;
    QString notes;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    QDateTime modifiedAt = QDateTime::currentDateTimeUtc();
    std::optional<QDateTime> lastOpenedAt;
    qint64 openCount = 0;
    std::optional<QByteArray> bookmarkData;
    // Device identifier of a computer -> the local path that replaces `target` there.
    QMap<QString, QString> perMacTargets;
    std::optional<QByteArray> customIconData;
    std::optional<QString> customEmoji;
    std::optional<QString> customSymbolName;
    std::optional<QString> customSymbolColor;
    // Only a present `true` marks a favourite; unset and false are kept apart so
    // that a stored document round-trips unchanged.
    std::optional<bool> favorite;
    std::optional<QString> openWithAppPath;
    bool openFolderInTerminal = false;
    qint64 manualOrder = 0;
    std::optional<KeyboardShortcut> shortcut;

    bool isFavorite() const { return favorite.value_or(false); }

    // The key of the website-icon cache: lower-cased e-mail address, web address
    // without fragment or lone "/" path in lower case, otherwise the standardised path.
    QString normalizedTarget() const;

    friend bool operator==(const Vantle &, const Vantle &) = default;
};
