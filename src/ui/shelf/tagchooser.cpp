/*
 * Shows a dialog whose list of tags narrows as the user types, and emits the one chosen. Shortened
 * titles go through a string list model and a filter proxy to the list view, while the full tags
 * stay in m_fullTags under the same row numbers. Each edit rebuilds the filter and selects the
 * first match, so accept() can take the current row and map it back to the full tag.
 */
#include "ui/shelf/tagchooser.h"

#include "core/support/textunits.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The rows show, and typing searches, the beginning of each tag.
QStringList shown(const QStringList &tags)
{
    // One title for each tag, in the same order: accept() uses a row of these titles as an index
    // into the full tags, so leaving out equal titles would shift the rows.
    QStringList titles;
    titles.reserve(tags.size());
    for (const QString &tag : tags)
        titles << TextUnits::boundedPrefix(tag);
    return titles;
}

} // namespace

TagChooser::TagChooser(const QStringList &tags, QWidget *parent)
    : QDialog(parent)
    , m_fullTags(tags)
    , m_tags(new QStringListModel(shown(tags), this))
    , m_filtered(new QSortFilterProxyModel(this))
    , m_filter(new QLineEdit(this))
    , m_list(new QListView(this))
{
    setWindowTitle(u"Other Tag"_s);
    m_filtered->setSourceModel(m_tags);
    m_filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filter->setPlaceholderText(u"Search tags"_s);
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    // Many thousands of rows, each the height of one line.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_filtered);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Toggle Tag"_s);
    // accept() is virtual, so this and the double click below reach the override in this class.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &TagChooser::filterChanged);
    connect(m_list, &QListView::doubleClicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(360, 420);
    filterChanged(QString());
    m_filter->setFocus();
}

void TagChooser::filterChanged(const QString &text)
{
    // Every word typed, in any order: "proj 01" finds "Project 010/Area 0".
    QString pattern = u"^"_s;
    // "proj 01" gives "^(?=.*proj)(?=.*01)": lookaheads consume nothing, so each word is sought
    // from the start. A blank field leaves "^", which matches every tag.
    for (const QString &word : TextUnits::splitOnWhiteSpace(text))
        pattern += u"(?=.*"_s + QRegularExpression::escape(word) + u')';
    m_filtered->setFilterRegularExpression(
        QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    if (m_filtered->rowCount() > 0)
        m_list->setCurrentIndex(m_filtered->index(0, 0));
}

bool TagChooser::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows and page keys move through the list while the field keeps
    // the typing.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: QCoreApplication::sendEvent(m_list, event); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TagChooser::accept()
{
    // The current index counts filtered rows. With the tags a, b and ab, typing "b" leaves two
    // rows, and the first of them maps back to row 1, "b".
    const QModelIndex current = m_filtered->mapToSource(m_list->currentIndex());
    // Nothing matches the typing, so the dialog stays open.
    if (!current.isValid())
        return;
    Q_EMIT chosen(m_fullTags.at(current.row()));
    QDialog::accept();
}
