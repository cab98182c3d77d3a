#pragma once

#include <QProxyStyle>

// The desktop's widget style with controls that can be told apart from their
// background: the square of a check box and the ring of a radio button are
// drawn with a border of at least 3:1 contrast against the window, light or
// dark (Fusion draws them barely darker than the window); and the keyboard
// focus, where the style asks for a focus frame, as a solid ring.
class ContrastStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // The border colour of a control in that palette and state.
    static QColor controlBorder(const QPalette &palette, bool enabled);
    // The WCAG contrast ratio of two opaque colours.
    static double contrast(const QColor &a, const QColor &b);
    // Installs the style over the application's current one, once.
    static void install();
};
