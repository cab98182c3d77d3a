/*
 * Shows a frameless card of actions and keys and puts it away at the next key, click or loss of
 * focus. Each showing rebuilds the grid from the preferences, places the card and installs an
 * event filter on the whole application; dismissing removes the filter and hides the card, which
 * stays alive for the next showing. The flag m_keyMonitor records whether the filter is installed
 * and keeps the two in step.
 */
#include "ui/help/helpcontroller.h"

#include "core/shortcuts/keyboardshortcut.h"
#include "core/store/preferences.h"
#include "ui/settings/settingsform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize cardSize(570, 485);
constexpr int cornerRadius = 24;

QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    // Clicks go to the card, which puts itself away.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

HelpController::HelpController(const Preferences &preferences, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_preferences(preferences)
    , m_grid(new QGridLayout)
{
    // Leaves the corners outside the painted round card see-through instead of filling the whole
    // rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(cardSize);
    setWindowTitle(u"Dodazev Help"_s);

    // The card is dark in every look, like a heads-up display.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, Qt::white);
    light.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 170));
    setPalette(light);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(30, 28, 30, 24);
    stack->setSpacing(18);
    QLabel *title = plainLabel(u"Using Dodazev"_s);
    QFont titleFont = title->font();
    SettingsForm::setPointSize(titleFont, 20);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    stack->addWidget(title, 0, Qt::AlignHCenter);
    m_grid->setVerticalSpacing(10);
    m_grid->setHorizontalSpacing(24);
    stack->addLayout(m_grid);
    QLabel *footer = plainLabel(
        u"Click anywhere to dismiss. A normal click opens immediately and dismisses the shelf; the "
        u"pin keeps it available while you drag from the file manager or a browser."_s);
    footer->setWordWrap(true);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setFixedWidth(480);
    footer->setForegroundRole(QPalette::PlaceholderText);
    // In a row of its own: a wrapping label keeps the height it needs only
    // when the layout does not align it.
    auto *footerRow = new QHBoxLayout;
    footerRow->addStretch(1);
    footerRow->addWidget(footer);
    footerRow->addStretch(1);
    stack->addLayout(footerRow);
    stack->addStretch(1);
}

// A card destroyed while still up has not gone through dismiss, so its filter is taken off the
// application here.
HelpController::~HelpController()
{
    if (m_keyMonitor)
        qApp->removeEventFilter(this);
}

// Reads the texts back from the labels in the grid rather than from the preferences, so the result
// is what the last fillRows put there, even if a shortcut has changed since. A cell without a
// label gives an empty string.
QList<std::pair<QString, QString>> HelpController::rows() const
{
    QList<std::pair<QString, QString>> result;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QLayoutItem *item = m_grid->itemAtPosition(row, column);
            const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        result.append({text(0), text(1)});
    }
    return result;
}

void HelpController::fillRows()
{
    // Taking an item out of a layout hands over the item but does not delete its widget, so both
    // are deleted. Without this the old labels would stay on the card under the new ones. takeAt
    // gives null once the grid is empty, which ends the loop.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::pair<QString, QString> rows[] = {
        {u"Show Dodazev"_s, m_preferences.showShortcut().linuxLabel()},
        {u"Add Vantle"_s, m_preferences.addShortcut().linuxLabel()},
        {u"Paste from clipboard"_s, m_preferences.pasteShortcut().linuxLabel()},
        {u"Favorite browser tab"_s, m_preferences.favoriteShortcut().linuxLabel()},
        {u"Help"_s, KeyboardShortcut::help().linuxLabel()},
        {u"Open selected vantle"_s, u"Return"_s},
        {u"Open and keep shelf visible"_s, u"Alt-click or Alt-Return"_s},
        {u"Keep the shelf visible"_s, u"Click the pin"_s},
        {u"Quick-add dropped items"_s, u"Alt-drag onto the shelf"_s},
        {u"Add dropped items with editor"_s, u"Drag onto the shelf"_s},
        {u"Search"_s, u"Start typing"_s},
        {u"Move through results"_s, u"Arrow keys"_s},
        {u"Close the shelf"_s, u"Escape or the close button"_s},
        {u"Edit or reveal a vantle"_s, u"Right-click it"_s},
    };
    int row = 0;
    for (const auto &[action, keys] : rows) {
        m_grid->addWidget(plainLabel(action), row, 0, Qt::AlignRight);
        QLabel *keysLabel = plainLabel(keys);
        keysLabel->setForegroundRole(QPalette::PlaceholderText);
        m_grid->addWidget(keysLabel, row, 1, Qt::AlignLeft);
        ++row;
    }
}

void HelpController::showOver(QWidget *parent)
{
    fillRows();
    // Asking for the window id makes Qt create the native window now. Before the first show there
    // would otherwise be no windowHandle, and the next statement would call through a null
    // pointer.
    winId();
    const bool over = parent && parent->isVisible();
    // The transient parent ties the card to the window it covers. It is set at every showing, and
    // cleared when there is no visible one, so that no earlier parent lingers.
    windowHandle()->setTransientParent(over ? parent->windowHandle() : nullptr);
    // Only the position of this rectangle is used. With a centre of (960, 540) the 570 by 485 card
    // gets its top left corner at (676, 298); with neither a visible parent nor a screen it stays
    // at (0, 0).
    QRect frame(QPoint(), size());
    if (over) {
        frame.moveCenter(parent->frameGeometry().center());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        frame.moveCenter(screen->availableGeometry().center());
    }
    move(frame.topLeft());
    show();
    raise();
    activateWindow();
    // One monitor at most: showing again keeps the one there is.
    if (!m_keyMonitor) {
        qApp->installEventFilter(this);
        m_keyMonitor = true;
    }
}

// Can be called when the card is already hidden: the flag keeps the filter from being removed
// twice. The filter goes first, so keys reach the program again as soon as the card is gone.
void HelpController::dismiss()
{
    if (m_keyMonitor) {
        qApp->removeEventFilter(this);
        m_keyMonitor = false;
    }
    hide();
}

// Sees the events of every object in the application's main thread while the card is up. Returning
// true stops an event there; handing it to the base class lets it go on to its receiver.
bool HelpController::eventFilter(QObject *watched, QEvent *event)
{
    // Any key while the card is up only puts it away: not even a menu's
    // shortcut takes it.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // A modifier on its own is not a key press yet: it may start the next one.
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return QWidget::eventFilter(watched, event);
    default: break;
    }
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key come back as an ordinary KeyPress, which is what dismisses the card below; dismissing
    // already here would let that KeyPress through to the program.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HelpController::mousePressEvent(QMouseEvent *)
{
    dismiss();
}

void HelpController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Hiding the card changes the activation too. By then isVisible is false, so dismiss is not
    // entered again from its own hide.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        dismiss();
}

void HelpController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // An alpha of int(255 * 0.93) = 237 out of 255, so a little of what lies behind shows through.
    painter.fillPath(card, QColor(30, 30, 32, int(255 * 0.93)));
}
