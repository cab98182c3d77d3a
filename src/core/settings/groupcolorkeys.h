#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QMap>
#include <QString>

// One row of the settings window's group colours: a kind, a tag or the
// untagged group, with the key its colour is stored under.
struct GroupColorKey {
    QString title;
    QString key;
    bool isKind = false;

    friend bool operator==(const GroupColorKey &, const GroupColorKey &) = default;
};

class GroupColorKeys {
public:
    // Every kind in display order, then every tag in use or with a stored
    // colour (in natural order), then "Untagged". A tag that no Vantle carries
    // any more keeps its row while a colour is stored for it.
    static QList<GroupColorKey> build(const QList<Vantle> &items,
                                      const QMap<QString, QString> &groupColors);
};
