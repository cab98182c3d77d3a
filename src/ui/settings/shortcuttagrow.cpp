/*
 * Shows either the tag or the recorder, depending on whether m_read returns an enabled shortcut;
 * the row keeps no copy of its own. A recorded combination goes through accepts, then m_write,
 * then refresh. The remove button takes the shorter path through clear, which writes a disabled
 * shortcut and refreshes.
 */
#include "ui/settings/shortcuttagrow.h"

#include "core/ports/dialogs.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/settings/settingsform.h"
#include "ui/settings/shortcutrecorderbutton.h"
#include "ui/support/elidedlabel.h"
#include "ui/support/plaintext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

ShortcutTagRow::ShortcutTagRow(const QString &name, std::optional<VantleKind> kind, Read read,
                               Write write, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_dialogs(dialogs)
    , m_shortcutTag(new QWidget)
    , m_label(combinationLabel(QString()))
    , m_remove(new QToolButton)
    , m_recorder(new ShortcutRecorderButton(dialogs))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Having a kind selects the compact form throughout: tighter spacing, an icon and kind label
    // in front, and a name that takes the spare width. Without one, a stretch fills the gap
    // instead.
    layout->setSpacing(kind ? 8 : 12);
    if (kind) {
        auto *symbol = new QLabel;
        const qreal ratio = devicePixelRatioF();
        QImage image = SymbolCatalog::tinted(SymbolCatalog::image(kind->symbol(), 18, ratio),
                                             palette().color(QPalette::WindowText));
        image.setDevicePixelRatio(ratio);
        symbol->setPixmap(QPixmap::fromImage(image));
        symbol->setFixedSize(18, 18);
        symbol->setAccessibleDescription(kind->label());
        layout->addWidget(symbol);
        QLabel *kindLabel = SettingsForm::secondaryLabel(kind->label(), 11);
        kindLabel->setFixedWidth(58);
        layout->addWidget(kindLabel);
    }
    QLabel *title = nullptr;
    if (kind) {
        // Gives way first when the row is short; the name is cut at its end.
        title = new ElidedLabel(name);
        QFont font = title->font();
        SettingsForm::setPointSize(font, 12);
        title->setFont(font);
        PlainText::setToolTip(*title, name);
    } else {
        title = new QLabel(name);
        // Keeps a name that looks like markup from being rendered as rich text.
        title->setTextFormat(Qt::PlainText);
    }
    layout->addWidget(title, kind ? 1 : 0);
    if (!kind)
        layout->addStretch(1);

    // styleTag's style sheet selects the widget by this name, so the two must change together.
    m_shortcutTag->setObjectName(u"shortcutTag"_s);
    m_shortcutTag->setAttribute(Qt::WA_StyledBackground);
    styleTag();
    auto *tag = new QHBoxLayout(m_shortcutTag);
    tag->setSpacing(10);
    if (kind)
        tag->setContentsMargins(7, 2, 4, 2);
    else
        tag->setContentsMargins(12, 7, 8, 7);
    tag->addWidget(m_label);
    m_remove->setText(u"×"_s);
    m_remove->setAutoRaise(true);
    // Read out in words, not as its glyph.
    PlainText::setToolTip(*m_remove, u"Remove "_s + name + u" shortcut"_s);
    m_remove->setAccessibleName(u"Remove shortcut"_s);
    tag->addWidget(m_remove);
    connect(m_remove, &QToolButton::clicked, this, &ShortcutTagRow::clear);
    layout->addWidget(m_shortcutTag);

    PlainText::setToolTip(*m_recorder, u"Record "_s + name + u" shortcut"_s);
    m_recorder->setAccessibleName(u"Record shortcut"_s);
    layout->addWidget(m_recorder);
    // The pointer turns null when the row is destroyed, and a late report is then turned down
    // without touching it.
    const QPointer<ShortcutTagRow> row(this);
    m_recorder->recorded = [row](const KeyboardShortcut &shortcut) {
        if (!row)
            return false;
        // Returning false leaves the recorder recording, so the user can try another combination
        // straight away.
        if (row->accepts && !row->accepts(shortcut)) {
            row->m_dialogs.beep();
            return false;
        }
        row->m_write(shortcut);
        // If the stored shortcut is enabled, this hides the recorder, whose hideEvent already ends
        // the recording; the stop that follows a true answer then finds nothing to do.
        row->refresh();
        return true;
    };
    refresh();
}

QLabel *ShortcutTagRow::combinationLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    SettingsForm::setPointSize(font, 15);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    label->setFont(font);
    return label;
}

void ShortcutTagRow::styleTag()
{
    // A faint wash of the text colour, light or dark alike.
    QColor wash = palette().color(QPalette::WindowText);
    wash.setAlphaF(0.12f);
    // HexArgb keeps the alpha in the colour's name; the default format would drop it and give a
    // solid tag.
    m_shortcutTag->setStyleSheet(
        u"#shortcutTag { background: %1; border-radius: 9px; }"_s.arg(wash.name(QColor::HexArgb)));
}

void ShortcutTagRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The colour is written into the style sheet as a fixed value, so the sheet has to be made
    // again to follow a new palette.
    if (event->type() == QEvent::PaletteChange)
        styleTag();
}

void ShortcutTagRow::refresh()
{
    const KeyboardShortcut shortcut = m_read();
    m_label->setText(shortcut.linuxLabel());
    m_shortcutTag->setVisible(shortcut.isEnabled());
    m_recorder->setVisible(!shortcut.isEnabled());
}

void ShortcutTagRow::clear()
{
    m_write(KeyboardShortcut::disabled());
    refresh();
}
