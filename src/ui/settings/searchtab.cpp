/*
 * Shows the stored search engines as a table of editors and writes each finished edit back to the
 * preferences. `m_engines` is the working copy: a change is made there first, then the whole list
 * is stored. Cells know their engine by id and not by row, so a late signal from an old cell finds
 * the right engine or none. `sync` leaves the cells alone when the stored list matches the copy
 * and the rows, so an edit read back as written does not disturb the editors. Adding and deleting
 * rebuild every cell and therefore commit the focused one first.
 */
#include "ui/settings/searchtab.h"

#include "core/store/preferences.h"
#include "ui/settings/searchenginetextfield.h"
#include "ui/settings/settingsform.h"
#include "ui/support/plaintext.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Column {
    QString title;
    int width;
    int minimumWidth;
    QString placeholder;
};

// The widths add up to 848, which fits the table's fixed width of 850.
const Column columns[] = {
    {u"Engine"_s, 155, 120, u"Engine name"_s},
    {u"Code"_s, 66, 56, u"code"_s},
    {u"URL template"_s, 370, 250, u"https://…?q={data}"_s},
    {u"Conversions"_s, 225, 160, u"char(32) +"_s},
    {QString(), 32, 32, QString()},
};
// Columns and `SearchEngineField` are cast into each other, so the fields must be numbered 0 to 3
// in the order of `columns`, with the delete button after them.
constexpr int fieldCount = 4;
constexpr int actionsColumn = 4;

// Returns a reference, so the same lookup serves to read a field and to write it. Conversions
// leave the switch for the last line, which gives every path a result.
QString &fieldText(SearchEngineDefinition &engine, SearchEngineField field)
{
    switch (field) {
    case SearchEngineField::Name: return engine.name;
    case SearchEngineField::Shortcode: return engine.shortcode;
    case SearchEngineField::UrlTemplate: return engine.urlTemplate;
    case SearchEngineField::Conversions: break;
    }
    return engine.conversions;
}

} // namespace

SearchTab::SearchTab(Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_table(new QTableWidget(0, std::size(columns)))
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(12);
    stack->addWidget(SettingsForm::sectionLabel(u"Search engines"_s));
    stack->addWidget(SettingsForm::wrappingLabel(
        u"Type a shortcode followed by a space in the Dodazev shelf. Press Return to open the "
        u"completed search in your default browser."_s));

    QStringList titles;
    for (const Column &column : columns)
        titles << column.title;
    m_table->setHorizontalHeaderLabels(titles);
    QHeaderView *header = m_table->horizontalHeader();
    // The smallest width allowed has to admit the 32 of the actions column.
    header->setMinimumSectionSize(32);
    for (int i = 0; i < int(std::size(columns)); ++i)
        header->resizeSection(i, columns[i].width);
    header->setSectionResizeMode(actionsColumn, QHeaderView::Fixed);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(34);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // The table takes no focus itself; only the editors in its cells take part in typing and
    // tabbing.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFixedSize(850, 280);
    stack->addWidget(m_table);

    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(7);
    auto *add = new QToolButton;
    add->setText(u"+"_s);
    add->setToolTip(u"Add search engine"_s);
    add->setAccessibleName(u"Add search engine"_s);
    connect(add, &QToolButton::clicked, this, &SearchTab::addSearchEngine);
    addRow->addWidget(add);
    addRow->addWidget(new QLabel(u"Add search engine"_s));
    addRow->addStretch(1);
    QLabel *hint = SettingsForm::secondaryLabel(
        u"Template: use {data}   ·   Conversions: source and replacement pairs separated by "
        u"spaces"_s,
        11);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addRow->addWidget(hint);
    auto *addWidget = new QWidget;
    addWidget->setFixedWidth(850);
    addRow->setContentsMargins(0, 0, 0, 0);
    addWidget->setLayout(addRow);
    stack->addWidget(addWidget);

    auto *example = new QLabel(u"Example conversions: char(32) +   \" %22"_s);
    example->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    SettingsForm::setPointSize(mono, 11);
    example->setFont(mono);
    stack->addWidget(example);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::container(stack));
    sync();
}

void SearchTab::sync()
{
    const QList<SearchEngineDefinition> stored = m_preferences.searchEngines();
    // Adding or deleting changes `m_engines` and stores it before the cells are rebuilt. In
    // between the lists are equal while the row count is off, which is why both are compared.
    if (stored == m_engines && m_table->rowCount() == m_engines.size())
        return;
    m_engines = stored;
    reload();
}

void SearchTab::reload()
{
    // Cells are made anew each time, with marks for what is wrong now.
    m_table->clearContents();
    m_table->setRowCount(int(m_engines.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (int column = 0; column < int(std::size(columns)); ++column)
            m_table->setCellWidget(row, column, searchCell(row, column));
    }
}

QWidget *SearchTab::searchCell(int row, int column)
{
    const SearchEngineDefinition &engine = m_engines.at(row);
    if (column == actionsColumn) {
        auto *remove = new QToolButton;
        remove->setText(u"×"_s);
        remove->setAutoRaise(true);
        QFont font = remove->font();
        SettingsForm::setPointSize(font, 18);
        remove->setFont(font);
        remove->setForegroundRole(QPalette::PlaceholderText);
        // The button carries the engine's id rather than its row, since rows shift when another
        // engine is deleted.
        remove->setObjectName(engine.id.toString(QUuid::WithoutBraces));
        PlainText::setToolTip(*remove, engine.name.isEmpty() ? u"Delete search engine"_s
                                                             : u"Delete "_s + engine.name);
        remove->setAccessibleName(u"Delete search engine"_s);
        connect(remove, &QToolButton::clicked, this, [this, remove] {
            // The id is copied out first, as the deletion rebuilds the cells and discards this
            // button.
            const QUuid id = QUuid::fromString(remove->objectName());
            if (!id.isNull())
                deleteSearchEngine(id);
        });
        return remove;
    }
    const auto field = SearchEngineField(column);
    auto *editor = new SearchEngineTextField(engine.id, field);
    // `fieldText` needs an engine it could change, so the text is read from a copy.
    SearchEngineDefinition copy = engine;
    editor->setText(fieldText(copy, field));
    // A long URL template then shows its beginning instead of its end.
    editor->setCursorPosition(0);
    editor->setPlaceholderText(columns[column].placeholder);
    if (field == SearchEngineField::Shortcode)
        editor->setAlignment(Qt::AlignCenter);
    // The check gets the whole list, so the mark in one cell may depend on the other engines.
    if (const std::optional<QString> issue = engine.fieldIssue(field, m_engines)) {
        PlainText::setToolTip(*editor, *issue);
        QPalette red = editor->palette();
        red.setColor(QPalette::Text, QColor(255, 59, 48));
        editor->setPalette(red);
    }
    connect(editor, &QLineEdit::editingFinished, this,
            [this, editor] { commitSearchField(editor); });
    editor->onTab = [this](SearchEngineTextField *from, bool backward) {
        return tabPressed(from, backward);
    };
    return editor;
}

// Null for a row outside the table, and for a cell that holds no editor.
SearchEngineTextField *SearchTab::field(int row, SearchEngineField field) const
{
    return qobject_cast<SearchEngineTextField *>(m_table->cellWidget(row, int(field)));
}

qsizetype SearchTab::row(const QUuid &engineID) const
{
    const auto engine = std::find_if(m_engines.cbegin(), m_engines.cend(),
                                     [&](const auto &e) { return e.id == engineID; });
    return engine == m_engines.cend() ? -1 : engine - m_engines.cbegin();
}

void SearchTab::commitSearchField(SearchEngineTextField *field)
{
    const qsizetype index = row(field->engineID());
    // The engine may be gone by the time its editor reports the end of editing.
    if (index < 0)
        return;
    SearchEngineDefinition *engine = &m_engines[index];
    const QString typed = field->text();
    // Names keep their outer spaces, the other fields lose them: " g " typed as a shortcode is
    // stored as "g".
    const QString value = field->searchField() == SearchEngineField::Name ? typed : typed.trimmed();
    QString &stored = fieldText(*engine, field->searchField());
    // Tab commits once in `tabPressed` and again through `editingFinished` when the focus leaves;
    // the second call ends here without storing.
    if (stored == value)
        return;
    // `stored` refers into `m_engines`, so this assignment changes the list written next.
    stored = value;
    m_preferences.setSearchEngines(m_engines);
}

bool SearchTab::tabPressed(SearchEngineTextField *field, bool backward)
{
    commitSearchField(field);
    // Looked up after the commit, so that the position fits the list as it is now.
    const qsizetype index = row(field->engineID());
    if (index < 0)
        return false;
    // Counts the editors row by row, four to a row: forward from the conversions of row 2 gives 2
    // * 4 + 3 + 1 = 12, the name in row 3. Back from the first name gives -1, and the focus leaves
    // the table as usual.
    const qsizetype next = index * fieldCount + int(field->searchField()) + (backward ? -1 : 1);
    if (next < 0 || next >= m_engines.size() * fieldCount)
        return false;
    // Waits until the key event is over and finds the editor by position then, so cells rebuilt in
    // the meantime do no harm.
    QTimer::singleShot(0, this, [this, next] {
        focusSearchField(int(next / fieldCount), int(next % fieldCount));
    });
    return true;
}

void SearchTab::focusSearchField(int row, int column)
{
    // Rows may have been removed between the scheduling of this call and its run.
    if (row >= m_table->rowCount())
        return;
    m_table->scrollTo(m_table->model()->index(row, column));
    if (auto *editor = field(row, SearchEngineField(column))) {
        editor->setFocus(Qt::TabFocusReason);
        editor->selectAll();
    }
}

void SearchTab::commitFocusedField()
{
    // A click on "+" or "×" leaves the focus where it was: what is typed
    // there is stored before the cells are made again.
    auto *focused = qobject_cast<SearchEngineTextField *>(QApplication::focusWidget());
    if (focused && m_table->isAncestorOf(focused))
        commitSearchField(focused);
}

void SearchTab::addSearchEngine()
{
    commitFocusedField();
    m_engines.append(SearchEngineDefinition{});
    m_preferences.setSearchEngines(m_engines);
    reload();
    m_table->scrollToBottom();
    // The row is worked out when the call runs; the new engine was appended, so its name is in the
    // last row.
    QTimer::singleShot(0, this, [this] { focusSearchField(m_table->rowCount() - 1, 0); });
}

void SearchTab::deleteSearchEngine(const QUuid &id)
{
    commitFocusedField();
    // Text just committed in the deleted row goes with it, while text in another row is kept. An
    // unknown id removes nothing, but the list is still stored and the cells rebuilt.
    m_engines.removeIf([&](const SearchEngineDefinition &engine) { return engine.id == id; });
    m_preferences.setSearchEngines(m_engines);
    reload();
}
