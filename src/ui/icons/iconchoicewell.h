#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <optional>

// One of the icon picker's two large choices: its kind ("ICON", "IMAGE"), a
// picture and a caption, outlined in the accent colour when selected.
class IconChoiceWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit IconChoiceWell(const QString &kind, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    void setArtwork(const QImage &artwork, std::optional<QColor> tint);
    void setSelected(bool selected);

    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    QString m_kind;
    QString m_caption;
    QImage m_artwork;
    std::optional<QColor> m_tint;
    bool m_selected = false;
};
