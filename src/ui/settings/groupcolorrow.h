#pragma once

#include <QWidget>

class ColorWell;
class Preferences;
class QCheckBox;

// One row of the Colors tab: whether a group (a kind, a tag, the untagged
// Vantles) has a colour, and which.
class GroupColorRow : public QWidget {
    Q_OBJECT

public:
    GroupColorRow(const QString &title, const QString &key, bool alternate,
                  Preferences &preferences, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    QCheckBox *enabledBox() const { return m_enabled; }
    ColorWell *well() const { return m_well; }
    void sync();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle(bool on);
    void changeColor();
    void clear();

    Preferences &m_preferences;
    QString m_key;
    bool m_alternate;
    QCheckBox *m_enabled;
    ColorWell *m_well;
};
