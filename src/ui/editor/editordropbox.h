#pragma once

#include "ui/shelf/dropview.h"

// The editor's drop target: a rounded box with a symbol and a line of text,
// tinted while a usable drag is over it.
class EditorDropBox : public DropView {
    Q_OBJECT

public:
    explicit EditorDropBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
