/*
 * Lists bookmark sources, has a BookmarkImportJob read them, and brings the checked ones into the
 * library. Data runs in one line: expect() adds a row that waits for its result, takeHaul() fills
 * it in, startImport() gathers the checked hauls and asks the job for a plan, and apply() writes
 * that plan to the store and the preferences. An entry in m_entries and its list row share one
 * index, and m_pending counts the entries still waiting. updateState() derives the buttons, the
 * progress bar and the status text from these and a few flags.
 */
#include "ui/import/bookmarkimportwindow.h"

#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/textunits.h"
#include "ui/support/plaintext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar dash{0x2014};

// The tags a source gives (its folders', then the browser's own), the first few.
QString tagsLine(const BookmarkHaul &haul)
{
    QStringList tags;
    QSet<QString> seen;
    const auto add = [&](const QString &tag) {
        if (tag.isEmpty() || seen.contains(tag))
            return;
        seen.insert(tag);
        tags.append(tag);
    };
    // Two passes put the folder tags of the whole source ahead of the browser's own. The list
    // keeps the order of first sight, and the set drops repeats.
    for (const ImportedBookmark &bookmark : haul.bookmarks)
        add(BookmarkImportPlan::folderTag(bookmark.folders));
    for (const ImportedBookmark &bookmark : haul.bookmarks) {
        for (const QString &tag : bookmark.tags)
            add(tag);
    }
    if (tags.isEmpty())
        return u"No folders: no tags."_s;
    // Six tags a to f give "Tags: a, b, c, d, and 2 more".
    constexpr qsizetype shown = 4;
    QString line = u"Tags: "_s + tags.first(std::min(shown, tags.size())).join(u", "_s);
    if (tags.size() > shown)
        line += TextUnits::counted(tags.size() - shown, u", and %1 more"_s, u", and %1 more"_s);
    return line;
}

// The file name alone decides, and its case counts. "places.sqlite" and "Bookmarks" are taken for
// a browser's own files, and the folder they lie in names the profile: "abc.default/places.sqlite"
// becomes Firefox with the profile "abc.default". Any other name is read as an HTML bookmark file
// and shown under that name.
BookmarkSource fileSource(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name == u"places.sqlite")
        return {BookmarkSource::Format::FirefoxPlaces, u"Firefox"_s,
                QFileInfo(path).dir().dirName(), path};
    if (name == u"Bookmarks")
        return {BookmarkSource::Format::ChromiumJson, u"Chromium"_s,
                QFileInfo(path).dir().dirName(), path};
    return {BookmarkSource::Format::NetscapeHtml, u"Bookmark file"_s, name, path};
}

} // namespace

BookmarkImportWindow::BookmarkImportWindow(LibraryStore &store, Preferences &preferences,
                                           const BrowserBookmarks &browsers, Dialogs &dialogs,
                                           QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_preferences(preferences)
    , m_dialogs(dialogs)
    , m_job(browsers)
    , m_intro(new QLabel(u"Bring in the bookmarks of your browsers. Their folders become tags; "
                         "nothing is saved until you import."_s))
    , m_list(new QListWidget)
    , m_chooseFile(new QPushButton(u"Choose &File…"_s))
    , m_skip(new QRadioButton(u"&Skip it"_s))
    , m_update(new QRadioButton(u"&Update it with the browser's name and tags"_s))
    , m_progress(new QProgressBar)
    , m_status(new QLabel)
    , m_buttons(new QDialogButtonBox)
    , m_import(m_buttons->addButton(u"&Import"_s, QDialogButtonBox::AcceptRole))
    , m_cancel(m_buttons->addButton(QDialogButtonBox::Cancel))
{
    setWindowTitle(u"Import Bookmarks"_s);
    // The window deletes itself when it closes, so a plain pointer to it does not stay valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    m_intro->setWordWrap(true);
    m_intro->setTextFormat(Qt::PlainText);
    m_list->setAccessibleName(u"Bookmark sources"_s);
    // Two lines a source, the second cut short when it is long.
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setMinimumSize(460, 180);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_progress->setAccessibleName(u"Import progress"_s);
    m_progress->setTextVisible(false);
    m_skip->setChecked(true);
    auto *existing = new QButtonGroup(this);
    existing->addButton(m_skip);
    existing->addButton(m_update);
    // Return imports, wherever the focus is.
    m_import->setDefault(true);
    // An auto-default button takes over Return while it has the focus, so the other two give that
    // up.
    m_chooseFile->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_list->setFocus();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_chooseFile, 0, Qt::AlignLeft);
    auto *existingLabel = new QLabel(u"When an address is already saved:"_s);
    layout->addWidget(existingLabel);
    layout->addWidget(m_skip);
    layout->addWidget(m_update);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);

    connect(m_chooseFile, &QPushButton::clicked, this, &BookmarkImportWindow::chooseAndAddFile);
    connect(m_import, &QPushButton::clicked, this, &BookmarkImportWindow::startImport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel and Escape both end in rejected(). So does the same button once it reads "Done".
    connect(this, &QDialog::rejected, &m_job, &BookmarkImportJob::cancel);
    // itemChanged also fires when code changes a row's text, flags or check mark, which is why
    // takeHaul() and refreshRow() block the list's signals.
    connect(m_list, &QListWidget::itemChanged, this, &BookmarkImportWindow::updateState);
    connect(&m_job, &BookmarkImportJob::found, this, [this](const QList<BookmarkSource> &found) {
        // Cleared before expect(), whose updateState() then shows the right status even when
        // nothing was found.
        m_finding = false;
        expect(found);
    });
    connect(&m_job, &BookmarkImportJob::sourceRead, this, &BookmarkImportWindow::takeHaul);
    connect(&m_job, &BookmarkImportJob::planned, this, &BookmarkImportWindow::apply);
    updateState();
}

BookmarkImportWindow::~BookmarkImportWindow() = default;

void BookmarkImportWindow::findBrowsers(BookmarkImportJob::Filter filter)
{
    m_finding = true;
    // Tells "nothing was found" from "nobody has looked yet" when the list is empty.
    m_asked = true;
    updateState();
    m_job.findAndRead(std::move(filter));
}

void BookmarkImportWindow::addFile(const QString &path)
{
    m_asked = true;
    // The canonical path resolves links, so two ways to one file compare equal. It is empty for a
    // file that does not exist; the loop then skips the comparison, and the path is listed as a
    // new source.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A file already listed (a profile found, picked again) is listed once.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!canonical.isEmpty() &&
            QFileInfo(m_entries[i].source.path).canonicalFilePath() == canonical) {
            m_list->setCurrentRow(int(i));
            return;
        }
    }
    const BookmarkSource source = fileSource(QFileInfo(path).absoluteFilePath());
    // Listed before it is read, because takeHaul() looks for a waiting entry and ignores a result
    // that has none.
    expect({source});
    m_job.read(source);
}

void BookmarkImportWindow::chooseAndAddFile()
{
    if (const std::optional<QString> path = m_dialogs.chooseBookmarkFile())
        addFile(*path);
}

void BookmarkImportWindow::expect(const QList<BookmarkSource> &sources)
{
    for (const BookmarkSource &source : sources) {
        // Entry and row are appended together, which keeps their indexes equal; refreshRow() needs
        // both to be there. The row has no check box until takeHaul() finds something to import.
        m_entries.append({source, std::nullopt});
        auto *item = new QListWidgetItem(m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        refreshRow(m_entries.size() - 1);
        ++m_pending;
    }
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0);
    updateState();
}

void BookmarkImportWindow::takeHaul(const BookmarkSource &source, const Result<BookmarkHaul> &haul)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Only an entry still without a result is filled, so when the same source is listed twice,
        // each entry takes one result.
        if (m_entries[i].source == source && !m_entries[i].haul) {
            m_entries[i].haul = haul;
            --m_pending;
            QListWidgetItem *item = m_list->item(int(i));
            // Keeps updateState() from running on a half-changed row; it is called once after the
            // loop.
            const QSignalBlocker quiet(m_list);
            // A source that failed or holds no bookmarks stays without a check box and so cannot
            // be imported.
            if (haul && !haul->bookmarks.isEmpty()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            refreshRow(i);
            break;
        }
    }
    updateState();
    // Import was pressed while sources were still being read; the result that ends the reading
    // sets it off.
    if (m_importWhenRead && !isReading())
        startImport();
}

// Builds a line such as "Firefox — abc.default — 12 bookmarks", with the tags or the error text on
// a second line.
void BookmarkImportWindow::refreshRow(qsizetype index)
{
    const Entry &entry = m_entries[index];
    QString text =
        entry.source.browser + u' ' + dash + u' ' + entry.source.profile + u' ' + dash + u' ';
    QString detail;
    if (!entry.haul) {
        text += u"reading…"_s;
    } else if (!entry.haul->ok()) {
        text += u"could not be read"_s;
        detail = entry.haul->error();
    } else {
        text += TextUnits::counted(entry.haul->value().bookmarks.size(), u"%1 bookmark"_s,
                                   u"%1 bookmarks"_s);
        if (!entry.haul->value().complete)
            text += u" (the file ends inside a folder: it may be cut short)"_s;
        detail = tagsLine(entry.haul->value());
    }
    QListWidgetItem *item = m_list->item(int(index));
    const QSignalBlocker quiet(m_list);
    item->setText(detail.isEmpty() ? text : text + u'\n' + detail);
    item->setToolTip(PlainText::toolTip(entry.source.path));
}

// Looks at the flag and not at the check mark, so it stays true when the user has unchecked all
// rows. updateState() uses that to tell "Check what to import" from a list with nothing to import.
bool BookmarkImportWindow::checkable() const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->flags() & Qt::ItemIsUserCheckable)
            return true;
    }
    return false;
}

void BookmarkImportWindow::updateState()
{
    qsizetype checked = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            ++checked;
    }
    const bool reading = isReading();
    m_progress->setVisible(reading || m_planning);
    // A range from 0 to 0 makes the bar a busy indicator, for steps whose length is not known.
    // Otherwise it counts results: 5 entries with 2 pending stand at 3 of 5.
    if (m_finding || m_planning) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, int(m_entries.size()));
        m_progress->setValue(int(m_entries.size() - m_pending));
    }
    m_import->setVisible(!m_done);
    // Import can be pressed while sources are being read: startImport() then only notes the wish,
    // and takeHaul() carries it out.
    m_import->setEnabled(!m_done && !m_planning && (reading || checked > 0));
    m_chooseFile->setEnabled(!m_done && !m_planning);
    m_cancel->setText(m_done ? u"Done"_s : u"Cancel"_s);
    if (m_done)
        m_cancel->setIcon(QIcon());
    m_cancel->setAutoDefault(m_done);
    // apply() has put the plan's summary into the status, and the texts below would overwrite it.
    if (m_done)
        return;
    if (m_planning)
        m_status->setText(u"Importing…"_s);
    else if (m_finding)
        m_status->setText(u"Looking for your browsers' bookmarks…"_s);
    else if (reading)
        m_status->setText(u"Reading bookmarks…"_s);
    else if (m_entries.isEmpty() && m_asked)
        m_status->setText(u"No browser bookmarks were found on this computer. Choose a bookmark "
                          "file that a browser's “Export Bookmarks” wrote."_s);
    else
        m_status->setText(checked > 0 ? QString()
                          : checkable()
                              ? u"Check what to import."_s
                              : u"Nothing listed can be imported. Choose a bookmark file."_s);
    if (!reading && m_entries.isEmpty() && m_asked)
        m_chooseFile->setFocus();
}

void BookmarkImportWindow::startImport()
{
    // A second call would import the same bookmarks again.
    if (m_done || m_planning)
        return;
    if (isReading()) {
        m_importWhenRead = true;
        m_status->setText(u"Importing once everything is read…"_s);
        return;
    }
    // Cleared before the hauls are looked at, so an import that finds nothing checked does not
    // start by itself after a later read.
    m_importWhenRead = false;
    BookmarkHaul haul;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_list->item(int(i))->checkState() == Qt::Checked && m_entries[i].haul &&
            m_entries[i].haul->ok())
            haul.append(m_entries[i].haul->value());
    }
    // m_planning is not set yet, so the window stays usable after this return.
    if (haul.bookmarks.isEmpty())
        return;
    // Set before the job is asked, so that the buttons are already off while the plan is made. The
    // answer comes to apply() through planned().
    m_planning = true;
    updateState();
    m_job.plan(haul, m_store.items(), m_preferences.searchEngines(),
               m_update->isChecked() ? BookmarkImportPlan::Existing::Update
                                     : BookmarkImportPlan::Existing::Skip,
               QDateTime::currentDateTimeUtc());
}

void BookmarkImportWindow::apply(const BookmarkImportPlan &plan)
{
    m_planning = false;
    m_done = true;
    m_store.addAndUpdate(plan.additions, plan.updates);
    // Added to the engines as they are now, not as they were when the plan was asked for. Without
    // new engines the preferences are not written.
    if (!plan.engines.isEmpty())
        m_preferences.setSearchEngines(m_preferences.searchEngines() + plan.engines);
    m_status->setText(plan.summary());
    updateState();
    // updateState() has just hidden Import, the default until now, so Return and the focus pass to
    // the button that reads "Done".
    m_cancel->setDefault(true);
    m_cancel->setFocus();
    Q_EMIT imported(plan);
}
