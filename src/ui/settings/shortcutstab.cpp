/*
 * Builds the tab once and then keeps it in step with the preferences, the library and the desktop
 * route. The application rows live as long as the tab and only read their values again, while the
 * Vantle rows are thrown away and rebuilt when the sorted library differs from the last snapshot.
 * A recorded combination passes through judged before its row writes it. A change that affects the
 * warning marks drops the snapshot, and rebuilds at once only if the window is visible.
 */
#include "ui/settings/shortcutstab.h"

#include "core/settings/linkorder.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/textunits.h"
#include "ui/settings/settingsform.h"
#include "ui/settings/shortcuttagrow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Ties a row's title to a getter and a setter of Preferences through member pointers, so that one
// loop can build the rows and another can collect their shortcuts.
struct ApplicationRow {
    QString name;
    KeyboardShortcut (Preferences::*read)() const;
    void (Preferences::*write)(const KeyboardShortcut &);
};

// The order counts: a row's position here is the index given to ShortcutRules::forApplication, and
// applicationShortcuts lists its values in the same order.
const ApplicationRow applicationRows[] = {
    {u"Show Dodazev"_s, &Preferences::showShortcut, &Preferences::setShowShortcut},
    {u"Add Vantle"_s, &Preferences::addShortcut, &Preferences::setAddShortcut},
    {u"Paste Vantle from Clipboard"_s, &Preferences::pasteShortcut, &Preferences::setPasteShortcut},
    {u"Favorite to Dodazev"_s, &Preferences::favoriteShortcut, &Preferences::setFavoriteShortcut},
};

} // namespace

// m_vantleStack is installed on m_vantleList as it is constructed, so the header has to declare
// the list before the stack; members are initialised in order of declaration.
ShortcutsTab::ShortcutsTab(Preferences &preferences, LibraryStore &store, Dialogs &dialogs,
                           QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_routeDescription(SettingsForm::wrappingLabel(QString()))
    , m_desktopLines(new QPlainTextEdit)
    , m_copyLines(new QPushButton(u"Copy Lines"_s))
    , m_writeLines(new QPushButton)
    , m_vantleList(new QWidget)
    , m_vantleStack(new QVBoxLayout(m_vantleList))
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(12);
    stack->addWidget(SettingsForm::sectionLabel(u"Keyboard shortcuts"_s));
    QLabel *explanation = SettingsForm::wrappingLabel(
        u"Click + to record one shortcut per action. Click × on a tag to remove it. Favorite to "
        u"Dodazev captures the active browser tab. Help is fixed and works while Dodazev is "
        u"active."_s);
    stack->addWidget(explanation);

    for (qsizetype i = 0; i < qsizetype(std::size(applicationRows)); ++i) {
        const ApplicationRow &spec = applicationRows[i];
        auto *row = new ShortcutTagRow(
            spec.name, std::nullopt,
            [preferences = &m_preferences, read = spec.read] { return (preferences->*read)(); },
            [preferences = &m_preferences, write = spec.write](const KeyboardShortcut &s) {
                (preferences->*write)(s);
            },
            dialogs);
        // Preferences, library and m_available are all read when a combination is judged, so an
        // availability check set after construction still counts.
        row->accepts = [this, i](const KeyboardShortcut &candidate) {
            return judged(ShortcutRules::forApplication(candidate, i, applicationShortcuts(),
                                                        m_store.items(), m_available));
        };
        m_rows.append(row);
        stack->addWidget(row);
    }

    auto *help = new QHBoxLayout;
    help->setSpacing(16);
    help->addWidget(new QLabel(u"Dodazev Help"_s));
    help->addStretch(1);
    help->addWidget(ShortcutTagRow::combinationLabel(KeyboardShortcut::help().linuxLabel()));
    help->addWidget(SettingsForm::secondaryLabel(u"Fixed"_s));
    stack->addLayout(help);

    auto *restore = new QPushButton(u"Restore Defaults"_s);
    connect(restore, &QPushButton::clicked, this, &ShortcutsTab::restoreDefaults);
    stack->addWidget(restore, 0, Qt::AlignLeft);

    // The words, with the buttons for the lines beside them; then the lines.
    m_routeDescription->setAccessibleName(u"Where the shortcuts work"_s);
    auto *route = new QHBoxLayout;
    route->setSpacing(12);
    route->addWidget(m_routeDescription, 1);
    auto *lineButtons = new QVBoxLayout;
    lineButtons->setSpacing(4);
    lineButtons->addWidget(m_copyLines);
    lineButtons->addWidget(m_writeLines);
    lineButtons->addStretch(1);
    route->addLayout(lineButtons);
    stack->addLayout(route);
    m_desktopLines->setReadOnly(true);
    m_desktopLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_desktopLines->setFixedHeight(64);
    m_desktopLines->setAccessibleName(u"Lines for the desktop's configuration"_s);
    stack->addWidget(m_desktopLines);
    connect(m_copyLines, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_desktopLines->toPlainText()); });
    // Looks at m_route on each click, so the connection made here serves whichever route is set
    // later.
    connect(m_writeLines, &QPushButton::clicked, this, [this] {
        if (m_route.write)
            m_route.write();
    });

    stack->addWidget(SettingsForm::sectionLabel(u"Open a Vantle"_s));
    stack->addWidget(SettingsForm::wrappingLabel(
        u"Open a Vantle from any app without showing the shelf. Click + to assign a shortcut; × "
        u"removes it."_s,
        11));
    m_vantleStack->setContentsMargins(0, 0, 0, 0);
    m_vantleStack->setSpacing(0);
    // This stretch stays the last item for good: rows go in before it, and the clearing loop in
    // refreshVantleShortcuts stops when it alone is left.
    m_vantleStack->addStretch(1);
    auto *scroll = new QScrollArea;
    m_vantleScroll = scroll;
    scroll->setFixedSize(540, 210);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_vantleList);
    stack->addWidget(scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack, 540));
    // Hides the description, lines and buttons until a real route is set. It has to come after
    // m_vantleScroll is assigned, because the route sets that widget's height.
    setDesktopRoute({});
}

void ShortcutsTab::setShortcutAvailable(ShortcutRules::Availability available)
{
    m_available = std::move(available);
}

void ShortcutsTab::setDesktopRoute(DesktopRoute route)
{
    // Compared before the move below replaces the old route. Only heldHere affects the marks in
    // the Vantle rows; a new description or new lines need no rebuild.
    const bool marksChange = route.heldHere != m_route.heldHere;
    m_route = std::move(route);
    if (marksChange) {
        m_shortcutLinks.clear();
        // Clearing the snapshot is not enough by itself: with an empty library it would equal the
        // sorted list, and refreshVantleShortcuts would return early. The flag forces the rebuild.
        m_built = false;
        if (window()->isVisible())
            refreshVantleShortcuts();
    }
    m_routeDescription->setText(m_route.description);
    m_routeDescription->setVisible(!m_route.description.isEmpty());
    m_desktopLines->setVisible(bool(m_route.lines));
    m_copyLines->setVisible(bool(m_route.lines));
    m_writeLines->setText(m_route.writeTitle);
    m_writeLines->setVisible(bool(m_route.write));
    // The lines take room the list of Vantles gives up: the window stays
    // within a small screen.
    m_vantleScroll->setFixedHeight(m_route.lines ? 110 : 210);
    refreshDesktopLines();
}

void ShortcutsTab::refreshDesktopLines()
{
    if (!m_route.lines)
        return;
    const QString lines = m_route.lines();
    // Setting the text again would drop the user's selection and scroll position, so unchanged
    // lines are left alone.
    if (lines != m_desktopLines->toPlainText())
        m_desktopLines->setPlainText(lines);
}

void ShortcutsTab::setUnavailableShortcuts(const QSet<QUuid> &ids)
{
    if (ids == m_unavailable)
        return;
    m_unavailable = ids;
    // The marks come from m_unavailable and not from the Vantles, so the library may still equal
    // the snapshot; dropping it makes the rows pick up the new marks.
    m_shortcutLinks.clear();
    m_built = false;
    // A hidden window builds its rows when it is shown.
    if (window()->isVisible())
        refreshVantleShortcuts();
}

QList<KeyboardShortcut> ShortcutsTab::applicationShortcuts() const
{
    QList<KeyboardShortcut> shortcuts;
    for (const ApplicationRow &row : applicationRows)
        shortcuts << (m_preferences.*row.read)();
    return shortcuts;
}

// Turns the rules' answer into the yes or no that a row's accepts returns. On false the row writes
// nothing, and its recorder goes on waiting for another combination.
bool ShortcutsTab::judged(const std::optional<ShortcutRefusal> &refusal)
{
    if (!refusal)
        return true;
    SettingsForm::sheet(window(), ShortcutRules::message(),
                        ShortcutRules::informativeText(*refusal));
    return false;
}

void ShortcutsTab::refreshRows()
{
    for (ShortcutTagRow *row : std::as_const(m_rows))
        row->refresh();
    refreshDesktopLines();
}

void ShortcutsTab::restoreDefaults()
{
    // Only the stored values change here; the application rows show them once refreshRows has run.
    m_preferences.setShowShortcut(KeyboardShortcut::showDefault());
    m_preferences.setAddShortcut(KeyboardShortcut::addDefault());
    m_preferences.setFavoriteShortcut(KeyboardShortcut::favoriteDefault());
    m_preferences.setPasteShortcut(KeyboardShortcut::pasteDefault());
    Q_EMIT restored();
}

void ShortcutsTab::refreshVantleShortcuts()
{
    const QList<Vantle> sorted = LinkOrder::byName(m_store.items());
    // Without m_built, a first call with an empty library would match the empty snapshot and never
    // show the placeholder text.
    if (m_built && sorted == m_shortcutLinks)
        return;
    m_shortcutLinks = sorted;
    m_built = true;
    refreshDesktopLines();
    // A row may be the one whose recorder is reporting right now: it goes
    // once that is over.
    while (m_vantleStack->count() > 1) {
        // takeAt hands over the layout item but leaves the widget a child of m_vantleList. It is
        // hidden now, since it would otherwise stay on screen until the deferred delete, and the
        // item is freed here. With three rows and the stretch the loop runs three times.
        QLayoutItem *item = m_vantleStack->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // Emptied before the early return below, so that vantleRows does not offer rows that are
    // waiting to be deleted.
    m_vantleRows.clear();
    if (sorted.isEmpty()) {
        // Stands above the stretch like a row, so the next rebuild removes it in the same loop.
        m_vantleStack->insertWidget(
            0, SettingsForm::secondaryLabel(u"Add a Vantle to assign its shortcut here."_s));
        return;
    }
    for (qsizetype n = 0; n < sorted.size(); ++n) {
        ShortcutTagRow *row = vantleRow(sorted[n]);
        auto *holder = new QWidget;
        holder->setFixedHeight(34);
        holder->setAutoFillBackground(true);
        holder->setBackgroundRole(n % 2 == 0 ? QPalette::Base : QPalette::AlternateBase);
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(8, 2, 8, 2);
        layout->addWidget(row, 1);
        if (m_route.heldHere && m_unavailable.contains(sorted[n].id)) {
            auto *mark = new QLabel(u"⚠︎"_s);
            QPalette orange = mark->palette();
            orange.setColor(QPalette::WindowText, QColor(255, 149, 0));
            mark->setPalette(orange);
            mark->setToolTip(u"Shortcut unavailable on this computer. Remove it and choose another "
                             u"combination."_s);
            layout->addWidget(mark);
        }
        // Inserts just before the stretch: with two rows in place the count is 3, and the new one
        // goes in at 2.
        m_vantleStack->insertWidget(m_vantleStack->count() - 1, holder);
        m_vantleRows.append(row);
    }
}

// The callbacks keep the id, not the Vantle, and look it up on each use. If the Vantle has since
// left the store, it reads as disabled and a write does nothing.
ShortcutTagRow *ShortcutsTab::vantleRow(const Vantle &vantle)
{
    const QUuid id = vantle.id;
    auto *row = new ShortcutTagRow(
        TextUnits::boundedPrefix(vantle.name), vantle.kind,
        [this, id] {
            const std::optional<Vantle> current = m_store.vantle(id);
            return current ? current->shortcut.value_or(KeyboardShortcut::disabled())
                           : KeyboardShortcut::disabled();
        },
        [this, id](const KeyboardShortcut &shortcut) {
            std::optional<Vantle> current = m_store.vantle(id);
            if (!current)
                return;
            // A disabled shortcut is stored as no shortcut at all; the read callback above turns
            // the missing value back into a disabled one.
            current->shortcut =
                shortcut.isEnabled() ? std::optional<KeyboardShortcut>(shortcut) : std::nullopt;
            m_store.update(*current);
            // Put off to the next turn of the event loop, because the row that is writing still
            // has its own refresh to run and would be replaced by the rebuild. Passing this as
            // context drops the call if the tab is destroyed first.
            QTimer::singleShot(0, this, &ShortcutsTab::refreshVantleShortcuts);
        },
        m_dialogs);
    row->accepts = [this, id](const KeyboardShortcut &candidate) {
        return judged(ShortcutRules::forVantle(candidate, id, applicationShortcuts(),
                                               m_store.items(), m_available));
    };
    return row;
}
