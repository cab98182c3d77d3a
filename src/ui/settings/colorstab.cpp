/*
 * Lists a colour row for each group that the library's items and the stored colours give, under
 * the headers "Types" and "Tags". `refreshColors` does the work: it compares the group keys with
 * those of the last build, rebuilds the rows only if they differ, and then lets each row sync.
 * Call it after the items or the colours change; the constructor does so once itself.
 */
#include "ui/settings/colorstab.h"

#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "ui/settings/groupcolorrow.h"
#include "ui/settings/settingsform.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *header(const QString &text)
{
    QLabel *label = SettingsForm::secondaryLabel(text, 12);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setFixedHeight(30);
    label->setIndent(10);
    return label;
}

} // namespace

// `m_document` has to be initialised before `m_stack`, which is created as its layout.
ColorsTab::ColorsTab(Preferences &preferences, const LibraryStore &store, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_store(store)
    , m_document(new QWidget)
    , m_stack(new QVBoxLayout(m_document))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    // This stretch stays the last item for good: it pushes the rows to the top, and
    // `refreshColors` inserts in front of it.
    m_stack->addStretch(1);

    auto *stack = new QVBoxLayout;
    stack->setSpacing(12);
    stack->addWidget(SettingsForm::sectionLabel(u"Group colors"_s));
    QLabel *explanation = SettingsForm::wrappingLabel(
        u"Optional soft backgrounds for shelves grouped by tag or type. Colors are off until "
        u"selected; None removes a color."_s);
    explanation->setFixedWidth(540);
    stack->addWidget(explanation);
    auto *scroll = new QScrollArea;
    scroll->setFixedSize(540, 400);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFrameShape(QFrame::StyledPanel);
    // The scroll area takes ownership of the document, whose layout must be set before this call.
    scroll->setWidget(m_document);
    stack->addWidget(scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack));
    refreshColors();
}

void ColorsTab::refreshColors()
{
    const QList<GroupColorKey> groups =
        GroupColorKeys::build(m_store.items(), m_preferences.groupColors());
    QStringList keys;
    for (const GroupColorKey &group : groups)
        keys << group.key;
    // Keys and their order decide. A mere change of colour keeps the rows, and with them the
    // keyboard focus.
    if (keys != m_keys) {
        // The row whose box or button changed the colours may be one of them:
        // they go once that is over.
        while (m_stack->count() > 1) {
            // The loop stops at one item, the stretch, so each item taken here holds a widget.
            // `takeAt` hands over the layout item but leaves the widget a child of the document,
            // so it is hidden at once and deleted later.
            QLayoutItem *item = m_stack->takeAt(0);
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        // Drops the pointers to the old rows, or the sync at the end would still reach them.
        m_rows.clear();
        bool seenTag = false;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const GroupColorKey &group = groups[i];
            // `count() - 1` is the place just before the stretch. An empty list gets no header.
            if (i == 0)
                m_stack->insertWidget(m_stack->count() - 1, header(u"Types"_s));
            // The flag puts the header before the first tag and no other.
            if (!group.isKind && !seenTag) {
                seenTag = true;
                m_stack->insertWidget(m_stack->count() - 1, header(u"Tags"_s));
            }
            // The third argument alternates over the whole list, headers not counted: after three
            // types, the first tag has index 3 and gets true.
            auto *row = new GroupColorRow(group.title, group.key, i % 2 == 1, m_preferences);
            m_stack->insertWidget(m_stack->count() - 1, row);
            m_rows.append(row);
        }
        m_keys = keys;
    }
    // Runs for kept and new rows alike, so a colour changed elsewhere shows without a rebuild.
    for (GroupColorRow *row : std::as_const(m_rows))
        row->sync();
}
