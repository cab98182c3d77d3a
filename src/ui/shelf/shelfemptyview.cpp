/*
 * Shows a message in place of the tiles, with the import button only for an empty library.
 * showState gathers the shelf's counts, filter, view title and shortcut labels into a message, and
 * showMessage displays it or hides the view. The label's size is computed from the view's width,
 * again for a new text and on each resize.
 */
#include "ui/shelf/shelfemptyview.h"

#include "core/shelf/shelfcontent.h"
#include "core/store/preferences.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ShelfEmptyView::ShelfEmptyView(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel)
    , m_import(new QPushButton(QStringLiteral("&Import Bookmarks…")))
{
    // Library names and typed text are shown as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_import->setAutoDefault(true);
    m_import->setFocusPolicy(Qt::StrongFocus);
    m_import->setAccessibleDescription(
        QStringLiteral("Brings in the bookmarks of your browsers or of a bookmark file"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addWidget(m_import, 0, Qt::AlignHCenter);
    // One part of the spare height goes above and two below: of 300 spare pixels, 100 are above
    // the label.
    layout->addStretch(2);
    connect(m_import, &QPushButton::clicked, this, &ShelfEmptyView::importRequested);
    hide();
}

void ShelfEmptyView::showMessage(const std::optional<ShelfEmptyMessage> &message)
{
    // Set before the early return, so kind() is empty whenever there is no message.
    m_kind = message ? std::optional(message->kind) : std::nullopt;
    if (!message) {
        hide();
        return;
    }
    m_label->setText(message->text);
    fitLabel();
    setAccessibleName(message->text);
    m_import->setVisible(message->kind == ShelfEmptyMessage::Kind::EmptyLibrary);
    show();
    raise();
}

void ShelfEmptyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLabel();
}

void ShelfEmptyView::showState(const ShelfContent &content, const Preferences &preferences,
                               qsizetype libraryCount, const QString &filterText)
{
    QString viewTitle;
    if (const std::optional<qsizetype> row = content.selectedSidebarRow())
        viewTitle = content.sidebarEntries().value(*row).title;
    // A filter of only spaces counts as blank: commandURL is not asked and returnOpens stays
    // empty.
    showMessage(ShelfEmptyMessage::make(
        {.libraryCount = libraryCount,
         .displayedCount = content.displayedCount(),
         .filterText = filterText,
         .returnOpens =
             filterText.trimmed().isEmpty() ? std::nullopt : content.commandURL(filterText),
         .viewTitle = viewTitle},
        {preferences.addShortcut().linuxLabel(), preferences.pasteShortcut().linuxLabel(),
         preferences.favoriteShortcut().linuxLabel()}));
}

// Takes the view's width less the two 24-pixel margins, held between 80 and 440: a view 400 wide
// gives 352, one 600 wide gives 440.
void ShelfEmptyView::fitLabel()
{
    // The wrapped text takes the height it needs at the width it has.
    const int labelWidth = std::clamp(width() - 48, 80, 440);
    m_label->setFixedSize(labelWidth, m_label->heightForWidth(labelWidth));
}

void ShelfEmptyView::setTextColor(const QColor &color)
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
}
