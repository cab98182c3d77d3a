/*
 * Turns the state of the editor form into changes in the library. The values that every saved
 * entry shares are gathered once, then the form goes down a path for one destination or a path for
 * a batch. Both paths ask about duplicates through the dialogs first and write to the store last,
 * so a cancelled question leaves the library as it was. Updates go through one helper that
 * overlays the new values on a copy of the stored Vantle.
 */
#include "core/editor/editorsave.h"

#include "core/destinations/batchimportplan.h"
#include "core/destinations/destinationparser.h"
#include "core/editor/editorform.h"
#include "core/ports/dialogs.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"

using namespace Qt::StringLiterals;

namespace {

struct Shared {
    QStringList tags;
    QString notes;
    std::optional<QString> application;
    bool terminal;
};

// A Vantle given a destination and the shared values of the form.
Vantle rewritten(Vantle vantle, const VantleCandidate &candidate, const Shared &shared)
{
    // Fields not set in this function, the id among them, keep the values of the Vantle passed in.
    vantle.name = candidate.name;
    vantle.target = candidate.target;
    vantle.kind = candidate.kind;
    // A candidate without bookmark data leaves the stored data in place instead of erasing it.
    if (candidate.bookmarkData)
        vantle.bookmarkData = candidate.bookmarkData;
    vantle.tags = shared.tags;
    vantle.notes = shared.notes;
    vantle.openWithAppPath = shared.application;
    // The terminal choice holds for the whole form, but in a mixed batch only the folders take it.
    vantle.openFolderInTerminal = shared.terminal && candidate.kind == VantleKind::Folder;
    return vantle;
}

// Spaces and tabs only count as no name; a name is kept without the white
// space around it.
QString chosenName(const QString &typed, const QString &detected)
{
    bool blank = true;
    for (const QChar c : typed) {
        if (c != u' ' && c != u'\t')
            blank = false;
    }
    return blank ? detected : typed.trimmed();
}

EditorSave::Outcome saveOne(EditorForm &form, const EditorSave::Services &services,
                            const Shared &shared)
{
    std::optional<VantleCandidate> parsed = services.parser.candidate(form.destination);
    if (!parsed)
        return EditorSave::Outcome::NotADestination;
    // The name is settled before the duplicate search, so the candidate that is searched for,
    // added or written is the same one.
    parsed->name = chosenName(form.name, parsed->name);
    const VantleCandidate candidate = *parsed;
    LibraryStore &store = services.store;

    const std::optional<Vantle> existing = store.duplicate(candidate);
    const std::optional<Vantle> &editing = form.editing();
    // A Vantle under edit that matches itself is no collision; without the id comparison, saving
    // it with its target unchanged would raise the alert.
    if (existing && (!editing || existing->id != editing->id)) {
        // The answer is the index of the button, so the cases must follow the order of this list.
        switch (services.dialogs.ask(
            u"This vantle already exists"_s, existing->name + u'\n' + existing->target,
            {u"Open Existing"_s, u"Update Existing"_s, u"Add as Duplicate"_s, u"Cancel"_s})) {
        case 0:
            // The opening is recorded only when the location resolves; either way the form is not
            // saved and the editor stays.
            if (const std::optional<QUrl> url = store.resolvedURL(*existing)) {
                services.workspace.open(*url);
                store.recordOpen(existing->id);
            }
            return EditorSave::Outcome::StayOpen;
        case 1:
            store.update(rewritten(*existing, candidate, shared));
            return EditorSave::Outcome::Saved;
        // Goes on to the ordinary save below: a new entry is added, while a Vantle under edit is
        // written over and gains no second copy.
        case 2: break;
        default: return EditorSave::Outcome::StayOpen;
        }
    }
    if (editing)
        store.update(rewritten(*editing, candidate, shared));
    else
        store.add({candidate}, shared.tags, shared.notes, shared.application, shared.terminal);
    return EditorSave::Outcome::Saved;
}

EditorSave::Outcome saveMany(const EditorForm &form, const EditorSave::Services &services,
                             const Shared &shared)
{
    // Asked for one collision at a time while the plan is being resolved; it only returns a
    // decision and writes nothing.
    const auto decide = [&services](const VantleCandidate &candidate,
                                    const std::optional<Vantle> &existing) {
        using Decision = BatchImportPlan::Decision;
        // With an existing Vantle the indices are 0 Skip, 1 Add, 2 Update and 3 Cancel. Without
        // one the Update button is left out and Cancel moves to index 2.
        QStringList buttons{u"Skip"_s, u"Add as Duplicate"_s};
        if (existing)
            buttons << u"Update Existing"_s;
        buttons << u"Cancel Batch"_s;
        const int answer = services.dialogs.ask(
            u"This target already exists"_s,
            candidate.target +
                u"\nChoose what to do with this item. The remaining links will still be processed."_s,
            buttons);
        if (answer == 0)
            return Decision::Skip;
        if (answer == 1)
            return Decision::Add;
        // The test of `existing` matters here: in the shorter list answer 2 is Cancel Batch and
        // must fall through.
        if (existing && answer == 2)
            return Decision::Update;
        return Decision::Cancel;
    };
    const std::optional<BatchImportPlan> plan =
        BatchImportPlan::resolve(form.candidates(), services.store.items(), decide);
    // No plan means that the batch was given up, and the store has not been touched yet.
    if (!plan)
        return EditorSave::Outcome::StayOpen;
    for (const auto &[existing, candidate] : plan->updates)
        services.store.update(rewritten(existing, candidate, shared));
    // When every item was skipped or updated there is nothing to add, and the batch still counts
    // as saved.
    if (!plan->additions.isEmpty())
        services.store.add(plan->additions, shared.tags, shared.notes, shared.application,
                           shared.terminal);
    return EditorSave::Outcome::Saved;
}

} // namespace

QStringList EditorSave::tags(const QString &text)
{
    // Splitting "red,,blue" gives "red" and "blue"; the space in "red, blue" stays with the second
    // piece.
    return text.split(u',', Qt::SkipEmptyParts);
}

EditorSave::Outcome EditorSave::run(EditorForm &form, Services services)
{
    const Shared shared{tags(form.tags), form.notes, form.selectedApplicationPath(),
                        form.terminalOn()};
    return form.isBatch() ? saveMany(form, services, shared) : saveOne(form, services, shared);
}
