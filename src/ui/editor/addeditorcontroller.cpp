/*
 * Runs a non-modal dialog for adding or editing entries. m_form holds the state and the widgets
 * only mirror it: the user's edits go to the form through signals, and refresh() and
 * refreshOpenWith() copy the form back into the widgets. Dropped and chosen files enter by
 * acceptDestinations(), which updates the form before the widgets. save() passes the form to
 * EditorSave and closes the dialog only when that reports success.
 */
#include "ui/editor/addeditorcontroller.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/dialogs.h"
#include "ui/editor/editordropbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *field(const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

AddEditorController::AddEditorController(Services services,
                                         const QList<VantleCandidate> &candidates,
                                         const std::optional<Vantle> &editing, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_form(services.parser, services.applications, candidates, editing)
{
    // Closing deletes the dialog, so it must be made with new, and pointers to it do not outlive
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_form.title());
    setModal(false);
    // build() comes first: refresh() writes into the widgets it creates.
    build();
    refresh();
}

void AddEditorController::build()
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 20, 22, 20);
    stack->setSpacing(13);
    // The size of the window's content; the window manager adds its frame.
    setFixedSize(560, 480);

    auto *heading = new QLabel(m_form.title(), this);
    QFont headingFont = heading->font();
    // This comes to 14.25 points; setPointSizeF() keeps the fraction.
    headingFont.setPointSizeF(19 * 0.75);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    m_summary = new QLabel(this);
    // Left to itself a QLabel guesses the format, and text that looks like HTML would be rendered
    // instead of shown.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    m_dropBox = new EditorDropBox(this);
    m_dropBox->setParser(&m_services.parser);
    connect(m_dropBox, &DropView::dropped, this,
            [this](const QList<VantleCandidate> &candidates) { acceptDestinations(candidates); });
    m_batchList = new QLabel(this);
    m_batchList->setTextFormat(Qt::PlainText);
    // The fixed width of 560 less the margins of 22 on either side.
    m_batchList->setMaximumWidth(516);

    m_destination = field(u"Paste a URL, email, path, or app link"_s, this);
    m_name = field(u"Filled automatically"_s, this);
    m_tags = field(u"Work/Development, Reading"_s, this);
    m_notes = field(u"Optional note"_s, this);
    m_openWith = new QComboBox(this);
    m_openWith->setFixedWidth(245);
    auto *chooseApp = new QPushButton(u"Choose App…"_s, this);
    // Push buttons in a dialog are auto-default, and one with the focus would take Enter. Switched
    // off on the other buttons, this leaves Enter to the save button.
    chooseApp->setAutoDefault(false);
    auto *openIn = new QHBoxLayout;
    openIn->setSpacing(8);
    openIn->addWidget(m_openWith);
    openIn->addWidget(chooseApp);
    openIn->addStretch();
    m_terminal = new QCheckBox(u"Open this folder in Terminal"_s, this);

    auto *grid = new QFormLayout;
    grid->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addRow(u"Destination"_s, m_destination);
    grid->addRow(u"Name"_s, m_name);
    grid->addRow(u"Open in"_s, openIn);
    grid->addRow(u"Folder option"_s, m_terminal);
    grid->addRow(u"Tags"_s, m_tags);
    grid->addRow(u"Notes"_s, m_notes);
    for (QLineEdit *edit : {m_destination, m_name, m_tags, m_notes})
        edit->setFixedWidth(390);

    auto *chooseFile = new QPushButton(u"Choose File or Folder…"_s, this);
    chooseFile->setAutoDefault(false);
    auto *cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setAutoDefault(false);
    m_save = new QPushButton(this);
    m_save->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(chooseFile);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);

    stack->addWidget(heading);
    stack->addWidget(m_summary);
    stack->addWidget(m_dropBox);
    stack->addWidget(m_batchList);
    stack->addLayout(grid);
    stack->addStretch();
    stack->addLayout(buttons);

    // Tab follows the rows as they are shown.
    const QList<QWidget *> order{m_destination, m_name,  m_openWith, chooseApp, m_terminal,
                                 m_tags,        m_notes, chooseFile, cancel,    m_save};
    // Links each widget to the one before it, hence the start at 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // textEdited comes only from the user's typing, not from setText(), so refresh() does not feed
    // its own text back into the form. The destination field is not rewritten here, which would
    // move the cursor while the user types.
    connect(m_destination, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.destinationEdited(text);
        const QSignalBlocker blocker(m_name);
        // The form may have changed the name along with the destination, so it is read back after
        // each edit.
        m_name->setText(m_form.name);
        refreshOpenWith();
    });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_form.nameEdited(text); });
    connect(m_tags, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_form.tags = text; });
    connect(m_notes, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_form.notes = text; });
    // activated comes only from the user's choice; refilling the list does not select an
    // application.
    connect(m_openWith, &QComboBox::activated, this,
            [this](int index) { m_form.selectApplication(index); });
    // Unlike the signals above, toggled also fires on setChecked(), which is why refreshOpenWith()
    // blocks it.
    connect(m_terminal, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setTerminalOn(on);
        m_openWith->setEnabled(m_form.openWithEnabled());
    });
    connect(chooseApp, &QPushButton::clicked, this, &AddEditorController::chooseApplication);
    connect(chooseFile, &QPushButton::clicked, this, &AddEditorController::chooseFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_save, &QPushButton::clicked, this, &AddEditorController::save);
}

void AddEditorController::refresh()
{
    m_summary->setText(m_form.summary());
    // The drop box and the batch list take turns: a batch hides the one and shows the other.
    m_dropBox->setVisible(!m_form.isBatch());
    m_batchList->setVisible(m_form.isBatch());
    // At most five lines: the rest is cut off.
    QStringList lines = m_form.batchText().split(u'\n');
    // Six lines or more become five: the first four as they are, then the fifth with an ellipsis.
    // Index 4 exists because there are more than five.
    if (lines.size() > 5)
        lines = lines.mid(0, 4) << lines.at(4) + u"…"_s;
    m_batchList->setText(lines.join(u'\n'));
    m_destination->setText(m_form.destination);
    m_name->setText(m_form.name);
    m_tags->setText(m_form.tags);
    m_notes->setText(m_form.notes);
    m_destination->setEnabled(m_form.fieldsEnabled());
    m_name->setEnabled(m_form.fieldsEnabled());
    m_save->setText(m_form.saveTitle());
    refreshOpenWith();
}

void AddEditorController::refreshOpenWith()
{
    // Blocked until the function returns: clearing and filling move the current index, and
    // setChecked() would otherwise call back into the form halfway through.
    const QSignalBlocker comboBlocker(m_openWith);
    const QSignalBlocker checkBlocker(m_terminal);
    m_openWith->clear();
    for (const EditorForm::OpenWithItem &item : m_form.openWith())
        m_openWith->addItem(item.title);
    // The rows were added in the order of openWith(), so the form's index is also the row.
    m_openWith->setCurrentIndex(int(m_form.selectedApplication()));
    m_openWith->setEnabled(m_form.openWithEnabled());
    m_terminal->setEnabled(m_form.terminalEnabled());
    m_terminal->setChecked(m_form.terminalOn());
}

void AddEditorController::showOver(QWidget *relativeTo)
{
    // The flags are passed along because setParent() without them would clear the window type and
    // embed the dialog as a child widget. Reparenting also hides it, so this has to come before
    // show().
    if (relativeTo && relativeTo->isVisible())
        setParent(relativeTo, windowFlags() | Qt::Dialog);
    QDialog::show();
    // A dialog that is already open may lie behind others, and show() alone would not bring it
    // forward.
    raise();
    activateWindow();
    (m_form.isBatch() ? m_tags : m_destination)->setFocus();
}

void AddEditorController::acceptDestinations(const QList<VantleCandidate> &candidates)
{
    // The form decides first what the candidates mean; refresh() then shows all of it, since the
    // batch state and the title of the save button may differ now.
    m_form.accept(candidates);
    refresh();
}

void AddEditorController::save()
{
    switch (EditorSave::run(
        m_form, {m_services.store, m_services.dialogs, m_services.workspace, m_services.parser})) {
    case EditorSave::Outcome::Saved:
        // Emitted before the close, so listeners run while the dialog still exists.
        Q_EMIT saved();
        close();
        break;
    case EditorSave::Outcome::NotADestination:
        m_services.dialogs.beep();
        // The dialog stays open, with the cursor in the field that needs another entry.
        m_destination->setFocus();
        break;
    case EditorSave::Outcome::StayOpen: break;
    }
}

void AddEditorController::chooseFile()
{
    QList<VantleCandidate> candidates;
    for (const QString &path : m_services.dialogs.chooseDestinations()) {
        // Paths the parser makes no candidate of are left out without a message.
        if (auto candidate = m_services.parser.candidate(QUrl::fromLocalFile(path)))
            candidates << *candidate;
    }
    // After a cancel, or when no path was usable, the form keeps what it had.
    if (!candidates.isEmpty())
        acceptDestinations(candidates);
}

void AddEditorController::chooseApplication()
{
    // A cancel changes nothing. Otherwise the form takes the path before the list is refilled, so
    // the combo box shows the form's new choice.
    if (const std::optional<QString> path = m_services.dialogs.chooseApplication()) {
        m_form.chooseApplication(*path);
        refreshOpenWith();
    }
}
