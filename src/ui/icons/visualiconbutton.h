#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <optional>

// A cell of the icon picker's grid: a symbol or an emoji, marked when chosen.
class VisualIconButton : public QAbstractButton {
    Q_OBJECT

public:
    VisualIconButton(const QImage &image, std::optional<QColor> tint, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
