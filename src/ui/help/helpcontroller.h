#pragma once

#include <QWidget>

class Preferences;
class QGridLayout;

// The help overlay: a translucent card listing what the user can do and the
// keys for it, centred over the window it is shown for (or the screen). The
// first click on it, any key press in the program, or the card losing the
// focus puts it away; the key does nothing else.
class HelpController : public QWidget {
    Q_OBJECT

public:
    explicit HelpController(const Preferences &preferences, QWidget *parent = nullptr);
    ~HelpController() override;

    // Builds the rows afresh (the shortcuts may have changed) and shows the card.
    void showOver(QWidget *parent);
    void dismiss();

    // The rows as shown: action, then keys.
    QList<std::pair<QString, QString>> rows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillRows();

    const Preferences &m_preferences;
    QGridLayout *m_grid;
    bool m_keyMonitor = false;
};
