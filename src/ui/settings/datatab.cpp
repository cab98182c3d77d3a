/*
 * Builds the Data page and runs its bulk deletion. m_links is the sorted copy of the store's items
 * that the table shows, and m_checked holds the ids ticked in it. refreshDataLinks() renews the
 * copy, prunes the ids and rebuilds the rows if the links differ; ticking changes m_checked, and
 * updateLinkSelectionControls() then derives the Select All box and the delete button from both.
 * The constructor fills in the path label but leaves the table empty until refreshDataLinks() is
 * called.
 */
#include "ui/settings/datatab.h"

#include "core/settings/linkorder.h"
#include "core/store/librarystore.h"
#include "core/support/textunits.h"
#include "ui/icons/iconsource.h"
#include "ui/settings/deletelinksalert.h"
#include "ui/settings/settingsform.h"
#include "ui/support/plaintext.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

DataTab::DataTab(LibraryStore &store, IconSource &icons, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_icons(icons)
    , m_pathLabel(SettingsForm::wrappingLabel(QString()))
    , m_selectAll(new QCheckBox(u"Select All"_s))
    , m_table(new QTableWidget(0, 1))
    , m_deleteChecked(new QPushButton(u"Delete All Checked"_s))
{
    m_pathLabel->setObjectName(u"dataPathLabel"_s);
    auto *stack = new QVBoxLayout;
    stack->setSpacing(10);
    stack->addWidget(SettingsForm::sectionLabel(u"Dodazev data file"_s));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(m_pathLabel);

    auto *switches = new QHBoxLayout;
    switches->setSpacing(8);
    // The completion is handed to the store and may be called after the tab is destroyed. The
    // QPointer is null by then, so a late call does nothing.
    const QPointer<DataTab> weak(this);
    const auto completion = [weak] {
        if (weak)
            Q_EMIT weak->dataFileSwitched();
    };
    // The three store methods share a signature, so a member pointer selects the one a button
    // runs. The helper's own captures by reference last as long as the constructor; the click
    // handler outlives it and therefore copies what it needs.
    const auto addSwitch = [&](const QString &title,
                               void (LibraryStore::*action)(const std::function<void()> &)) {
        auto *button = new QPushButton(title);
        connect(button, &QPushButton::clicked, this,
                [store = &m_store, action, completion] { (store->*action)(completion); });
        switches->addWidget(button);
    };
    addSwitch(u"Use Existing…"_s, &LibraryStore::chooseDataFile);
    addSwitch(u"Save Current As…"_s, &LibraryStore::saveDataFileAs);
    addSwitch(u"Use Local Default"_s, &LibraryStore::useDefaultDataFile);
    switches->addStretch(1);
    stack->addLayout(switches);
    stack->addWidget(SettingsForm::wrappingLabel(
        u"Use Existing opens a Dodazev.json file and loads its vantles and settings without "
        u"overwriting it. Save Current As copies your current library to a new location and "
        u"switches to it. Choose a synchronized folder such as a Nextcloud or Syncthing folder to "
        u"share between computers. Local path replacements remain specific to each computer."_s));
    stack->addWidget(separator());

    auto *refresh = new QPushButton(u"Refresh Icon Cache"_s);
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_icons.refresh();
        Q_EMIT iconsRefreshed();
    });
    stack->addWidget(refresh, 0, Qt::AlignLeft);
    stack->addWidget(SettingsForm::wrappingLabel(
        u"Reread file and folder icons and download fresh website icons. Custom icons are "
        u"preserved."_s));
    stack->addWidget(separator());

    stack->addWidget(SettingsForm::sectionLabel(u"Bookmarks"_s));
    auto *bookmarks = new QHBoxLayout;
    auto *importBookmarks = new QPushButton(u"Import Bookmarks…"_s);
    auto *exportBookmarks = new QPushButton(u"Export Bookmarks…"_s);
    connect(importBookmarks, &QPushButton::clicked, this, &DataTab::importRequested);
    connect(exportBookmarks, &QPushButton::clicked, this, &DataTab::exportRequested);
    bookmarks->addWidget(importBookmarks);
    bookmarks->addWidget(exportBookmarks);
    bookmarks->addStretch();
    stack->addLayout(bookmarks);
    stack->addWidget(SettingsForm::wrappingLabel(
        u"Bring in the bookmarks of Firefox, Chromium and other browsers, or a bookmark file; "
        u"their folders become tags. Export writes every Vantle to a bookmark file that any "
        u"browser imports."_s));
    stack->addWidget(separator());

    stack->addWidget(SettingsForm::sectionLabel(u"Manage links"_s));
    m_selectAll->setTristate(true);
    // Connected to clicked, which setCheckState() doesn't emit, so updating the box from code
    // doesn't change the selection. A click also moves the box to its next state by itself; the
    // handler ignores that state and has it set again from m_checked.
    connect(m_selectAll, &QCheckBox::clicked, this, &DataTab::selectAllDataLinks);
    stack->addWidget(m_selectAll);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(42);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFixedWidth(520);
    m_table->setMinimumHeight(90);
    m_table->setMaximumHeight(180);
    stack->addWidget(m_table);
    m_deleteChecked->setEnabled(false);
    connect(m_deleteChecked, &QPushButton::clicked, this, &DataTab::deleteCheckedLinks);
    stack->addWidget(m_deleteChecked, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack, 520));
    syncPath();
}

void DataTab::syncPath()
{
    m_pathLabel->setText(m_store.currentDataPath());
}

void DataTab::refreshDataLinks()
{
    const QList<Vantle> sorted = LinkOrder::byNameThenTarget(m_store.items());
    QSet<QUuid> present;
    for (const Vantle &vantle : sorted)
        present.insert(vantle.id);
    // Drops the ids of links that have left the store: with A and D checked and A, B, C present, A
    // remains. The comparisons of m_checked.size() with m_links.size() rely on the checked ids
    // being a subset of the listed ones.
    m_checked.intersect(present);
    if (sorted != m_links) {
        m_links = sorted;
        reload();
    }
    // Runs even if the rows were kept: for an empty library the first refresh finds nothing to
    // reload, yet Select All must still be disabled.
    updateLinkSelectionControls();
}

// Makes new cell widgets for the current m_links and ticks them from m_checked, so a selection
// survives the rebuild. Both members must be up to date before the call.
void DataTab::reload()
{
    m_table->clearContents();
    m_table->setRowCount(int(m_links.size()));
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setCellWidget(row, 0, linkRow(m_links.at(row)));
}

QWidget *DataTab::linkRow(const Vantle &vantle)
{
    auto *cell = new QWidget;
    PlainText::setToolTip(*cell, vantle.target);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    auto *box = new QCheckBox(PlainText::buttonText(TextUnits::boundedPrefix(vantle.name)));
    box->setObjectName(vantle.id.toString(QUuid::WithoutBraces));
    // Set before toggled is connected, so building a ticked row doesn't call toggleDataLink().
    box->setChecked(m_checked.contains(vantle.id));
    // The handler keeps its own copy of the id, because `vantle` refers to an element of m_links,
    // which a later refresh replaces.
    connect(box, &QCheckBox::toggled, this,
            [this, id = vantle.id](bool on) { toggleDataLink(id, on); });
    layout->addWidget(box);
    QLabel *target = SettingsForm::secondaryLabel(QString(), 11);
    target->setMaximumWidth(490);
    // Cutting the target to four times shownLength first bounds the text that must be measured.
    // What is left is elided in the middle to the label's 490 pixels, which keeps its start and
    // end readable.
    target->setText(target->fontMetrics().elidedText(
        TextUnits::boundedPrefix(vantle.target, 4 * TextUnits::shownLength), Qt::ElideMiddle, 490));
    layout->addWidget(target);
    return cell;
}

void DataTab::toggleDataLink(const QUuid &id, bool checked)
{
    if (checked)
        m_checked.insert(id);
    else
        m_checked.remove(id);
    updateLinkSelectionControls();
}

void DataTab::selectAllDataLinks()
{
    // Clears the selection if everything is checked and otherwise completes it: of 3 links, 0, 1
    // or 2 checked become 3, and 3 become 0.
    if (m_checked.size() == m_links.size()) {
        m_checked.clear();
    } else {
        for (const Vantle &vantle : std::as_const(m_links))
            m_checked.insert(vantle.id);
    }
    // The boxes in the rows don't follow m_checked by themselves, so they are built again to show
    // it.
    reload();
    updateLinkSelectionControls();
}

void DataTab::updateLinkSelectionControls()
{
    m_selectAll->setEnabled(!m_links.isEmpty());
    Qt::CheckState state = Qt::PartiallyChecked;
    // Emptiness is tested first because an empty library has equal sizes too, 0 and 0, and must
    // not look fully checked. With 5 links, 1 to 4 checked ids leave the state partial.
    if (m_checked.isEmpty())
        state = Qt::Unchecked;
    else if (m_checked.size() == m_links.size())
        state = Qt::Checked;
    m_selectAll->setCheckState(state);
    m_deleteChecked->setEnabled(!m_checked.isEmpty());
}

void DataTab::deleteCheckedLinks()
{
    if (m_checked.isEmpty())
        return;
    // A copy taken as the alert opens, so the deletion covers exactly the links whose number the
    // alert states, even if m_checked changes meanwhile.
    const QSet<QUuid> captured = m_checked;
    auto *alert = new DeleteLinksAlert(captured.size(), window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<DataTab> weak(this);
    // finished arrives for a cancelled alert too, hence the question to confirmed(). The alert can
    // still be read here, since WA_DeleteOnClose defers its deletion to the event loop.
    connect(alert, &QDialog::finished, this, [weak, alert, captured] {
        if (!weak || !alert->confirmed())
            return;
        weak->m_store.deleteVantles(captured);
        weak->m_checked.subtract(captured);
        weak->refreshDataLinks();
    });
    // open() returns at once; the deletion happens later in the handler above.
    alert->open();
    alert->field()->setFocus();
}
