#pragma once

#include <QLabel>

// A one-line plain-text label that shortens its text with "…" to the width it
// is given, instead of growing or clipping it.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text, Qt::TextElideMode mode = Qt::ElideRight,
                         QWidget *parent = nullptr);

    const QString &fullText() const { return m_text; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_text;
    Qt::TextElideMode m_mode;
};
