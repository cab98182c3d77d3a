/*
 * Keeps the state behind the add and edit editor consistent as the user changes it. The
 * constructor and accept go through populate, which fills the fields from the candidates or the
 * Vantle being edited; editing the destination parses it anew into at most one candidate. Both
 * ways end in rebuildOpenWith, which remakes the application list, the selection and the folder
 * option from the first candidate. In a batch the destination and name fields hold descriptive
 * text instead of values.
 */
#include "core/editor/editorform.h"

#include "core/destinations/destinationparser.h"
#include "core/support/naturalorder.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

// The parser and the catalog are kept by reference and must outlive the form.
EditorForm::EditorForm(const DestinationParser &parser, const ApplicationCatalog &applications,
                       QList<VantleCandidate> candidates, std::optional<Vantle> editing)
    : m_parser(parser)
    , m_applications(applications)
    , m_title(editing ? u"Edit Vantle"_s : u"Add Vantle"_s)
    , m_candidates(std::move(candidates))
    , m_editing(std::move(editing))
{
    populate();
}

QString EditorForm::summary() const
{
    if (!isBatch())
        return u"Paste, browse, or drop. A destination is all that is required."_s;
    return QString::number(m_candidates.size()) +
           u" items will be created with the shared tags and note below."_s;
}

QString EditorForm::saveTitle() const
{
    return isBatch() ? u"Auto-create "_s + QString::number(m_candidates.size()) + u" Vantles"_s
                     : u"Save Vantle"_s;
}

QString EditorForm::batchText() const
{
    QStringList lines;
    for (const VantleCandidate &candidate : m_candidates)
        lines << candidate.name + u" — "_s + candidate.target;
    return lines.join(u'\n');
}

std::optional<QString> EditorForm::selectedApplicationPath() const
{
    // The list is still empty when the constructor's first rebuild asks for the selection, so even
    // index 0 needs this check.
    if (m_selected < 0 || m_selected >= m_openWith.size())
        return std::nullopt;
    return m_openWith[m_selected].path;
}

void EditorForm::selectApplication(qsizetype index)
{
    // An index outside the list, such as -1, leaves the selection as it was.
    if (index >= 0 && index < m_openWith.size())
        m_selected = index;
}

void EditorForm::setTerminalOn(bool on)
{
    m_terminalOn = on && m_terminalEnabled;
}

void EditorForm::chooseApplication(const QString &path)
{
    m_openWith.append({displayName(path), path});
    m_selected = m_openWith.size() - 1;
    m_terminalOn = false;
}

void EditorForm::accept(const QList<VantleCandidate> &candidates)
{
    m_candidates = candidates;
    // Must come before populate, which would otherwise fill the fields from the old Vantle again.
    // Tags and notes are left as they are.
    m_editing.reset();
    destination = candidates.size() == 1 ? candidates.first().target : QString();
    name = candidates.size() == 1 ? candidates.first().name : QString();
    populate();
}

void EditorForm::destinationEdited(const QString &text)
{
    destination = text;
    const std::optional<VantleCandidate> parsed = m_parser.candidate(text);
    if (!parsed) {
        // A name the user wrote stays even while the destination makes no sense.
        if (m_nameFollows)
            name.clear();
        m_candidates.clear();
        rebuildOpenWith(std::nullopt);
        return;
    }
    if (m_nameFollows || name.isEmpty())
        name = parsed->name;
    m_candidates = {*parsed};
    rebuildOpenWith(std::nullopt);
}

void EditorForm::nameEdited(const QString &text)
{
    name = text;
    // White space alone counts as no name, so the next valid destination supplies one.
    m_nameFollows = text.trimmed().isEmpty();
}

void EditorForm::populate()
{
    m_nameFollows = !m_editing;
    if (!m_editing && m_candidates.size() == 1) {
        destination = m_candidates.first().target;
        name = m_candidates.first().name;
    }
    // The Vantle takes the place of any candidates passed in. Its stored kind and bookmark are
    // used as they are, without parsing the target again.
    if (m_editing) {
        m_candidates = {VantleCandidate{m_editing->target, m_editing->name, m_editing->kind,
                                        m_editing->bookmarkData}};
        destination = m_editing->target;
        name = m_editing->name;
        tags = m_editing->tags.join(u", "_s);
        notes = m_editing->notes;
        // Set before the rebuild below, which switches it off again if the target is not a folder.
        m_terminalOn = m_editing->openFolderInTerminal;
    }
    if (isBatch()) {
        destination = QString::number(m_candidates.size()) + u" destinations — see summary above"_s;
        name = u"Names detected automatically"_s;
    }
    rebuildOpenWith(m_editing ? m_editing->openWithAppPath : std::nullopt);
}

void EditorForm::rebuildOpenWith(const std::optional<QString> &selecting)
{
    // Read before the list and the selection are reset, as selectedApplicationPath depends on
    // both.
    const std::optional<QString> keep = selecting ? selecting : selectedApplicationPath();
    m_openWith = {{u"Default app"_s, std::nullopt}};
    m_selected = 0;

    const std::optional<VantleCandidate> reference = m_candidates.isEmpty()
                                                         ? m_parser.candidate(destination)
                                                         : std::optional(m_candidates.first());
    std::optional<QUrl> url;
    if (reference) {
        url = DestinationParser::localURL(reference->target, reference->kind);
        // Web and mail targets have no file, so applications are looked up for the address itself.
        if (!url) {
            const QUrl parsed(reference->target);
            if (parsed.isValid() && !parsed.isEmpty())
                url = parsed;
        }
    }
    // With nothing to open, "Default app" stays the only choice and an earlier selection is
    // dropped. Past this point reference holds a value, since url is set only from it.
    if (!url) {
        m_terminalEnabled = false;
        m_terminalOn = false;
        return;
    }

    QList<ApplicationCatalog::Application> found =
        m_applications.applicationsFor(*url, reference->kind == VantleKind::Folder);
    // Stable, so applications with equal names stay in the catalog's order.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return NaturalOrder::less(a.displayName, b.displayName);
    });
    QSet<QString> listed;
    for (const ApplicationCatalog::Application &application : std::as_const(found)) {
        if (listed.contains(application.path))
            continue;
        listed.insert(application.path);
        m_openWith.append({application.displayName, application.path});
    }
    if (keep) {
        // An application the catalog does not offer here is added at the end, so a rebuild does
        // not lose the user's choice. It also ensures that the search below finds an item and the
        // selection stays in range.
        if (!listed.contains(*keep))
            m_openWith.append({displayName(*keep), *keep});
        const auto at = std::find_if(m_openWith.cbegin(), m_openWith.cend(),
                                     [&](const OpenWithItem &item) { return item.path == keep; });
        m_selected = at - m_openWith.cbegin();
    }
    // Needs exactly one candidate, so a batch has no folder option even if it starts with a
    // folder.
    m_terminalEnabled = m_candidates.size() == 1 && reference->kind == VantleKind::Folder;
    if (!m_terminalEnabled)
        m_terminalOn = false;
}

QString EditorForm::displayName(const QString &path)
{
    // Drops only the last suffix: "/opt/text.editor.desktop" is shown as "text.editor".
    return QFileInfo(path).completeBaseName();
}
