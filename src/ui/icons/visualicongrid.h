#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <optional>

// The icon picker's pop-up grid: "Icons" and "Emoji" above 48 cells of the
// chosen list, and "More emoji…" below the emoji. Every press is announced
// by the identifier of what was pressed ("mode:Emoji", "symbol:star.fill",
// "emoji:😀", "more").
class VisualIconGrid : public QFrame {
    Q_OBJECT

public:
    struct Choice {
        bool showsEmoji = false;
        QString symbol;
        std::optional<QString> emoji;
        QColor tint;
        bool enabled = true;
    };

    explicit VisualIconGrid(const Choice &choice, QWidget *parent = nullptr);

    // "Cup And Saucer" for "cup.and.saucer.fill".
    static QString symbolTitle(const QString &symbol);

Q_SIGNALS:
    void pressed(const QString &identifier);
};
