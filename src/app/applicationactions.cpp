/*
 * Turns an action given by name into a call on the delegate. names lists what is accepted, problem
 * checks a name and its parameter and answers an empty text when they fit, and run then picks the
 * branch. run reports no refusals of its own, so problem has to come first with the same
 * arguments. The two helpers that read an id and a number serve both, so what was checked is what
 * is used.
 */
#include "app/applicationactions.h"

#include "app/appdelegate.h"
#include "app/bookmarkexchange.h"
#include "app/incomingrouter.h"
#include "core/store/librarystore.h"
#include "core/support/textunits.h"
#include "ui/shelf/shelfcontroller.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace ApplicationActions {

namespace {

constexpr QStringView open = u"open";
constexpr QStringView shortcut = u"shortcut";
constexpr QStringView import = u"import";

// A Vantle's id as given: with or without braces, any case.
QUuid vantleId(const QVariantList &parameter)
{
    // Anything but exactly one string gives the null id, as does text that is no UUID, so problem
    // has a single case to test.
    if (parameter.size() != 1 || parameter.first().metaType() != QMetaType::fromType<QString>())
        return QUuid();
    return QUuid::fromString(parameter.first().toString());
}

// A shortcut's number as the desktop's binding gives it.
std::optional<quint32> shortcutId(const QVariantList &parameter)
{
    if (parameter.size() != 1 || parameter.first().metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    bool number = false;
    // toUInt refuses negative and too large numbers: “42” gives 42, “4294967296” gives no value.
    // The optional keeps a valid 0 apart from a failure.
    const quint32 id = parameter.first().toString().toUInt(&number);
    return number ? std::optional(id) : std::nullopt;
}

} // namespace

QStringList names()
{
    return {u"show"_s,           u"hide"_s,        u"toggle"_s,      u"add"_s,
            u"paste"_s,          u"settings"_s,    u"capture-tab"_s, open.toString(),
            shortcut.toString(), import.toString()};
}

QString problem(const QString &name, const QVariantList &parameter, const LibraryStore *store)
{
    const QString shown = TextUnits::boundedPrefix(name, 40);
    // The comparison is case-sensitive. Both texts go into one arg call, so a “%2” inside the
    // given name is not replaced in turn.
    if (!names().contains(name))
        return u"There is no action “%1”; the actions are %2."_s.arg(shown, names().join(u", "_s));
    if (name == shortcut) {
        // What GNOME's custom shortcuts run: one of the program's shortcuts by number.
        return shortcutId(parameter) ? QString()
                                     : u"The action “shortcut” takes a shortcut's number."_s;
    }
    if (name == import) {
        // The browser or the file to import from; none: every browser.
        if (parameter.isEmpty())
            return QString();
        if (parameter.size() != 1 ||
            parameter.first().metaType() != QMetaType::fromType<QString>() ||
            !BookmarkExchange::isImportSource(parameter.first().toString()))
            return u"The action “import” takes “firefox”, “chromium” or the absolute path of a "
                   u"bookmark file."_s;
        // “firefox”, “chromium” and an empty text pass here without a look at the disk; an
        // absolute path must lead to an existing file.
        return BookmarkExchange::fileProblem(parameter.first().toString()).value_or(QString());
    }
    if (name != open) {
        if (!parameter.isEmpty())
            return u"The action “%1” takes no parameter."_s.arg(shown);
        return QString();
    }
    const QUuid id = vantleId(parameter);
    if (id.isNull())
        return u"The action “open” takes the id of a Vantle, as in "
               u"“open 4A1F2C3E-5B6D-4E7F-8091-A2B3C4D5E6F7”."_s;
    // Without a store, the id's form is all that can be checked.
    if (store && !store->vantle(id))
        return u"No Vantle in the library has the id %1."_s.arg(
            id.toString(QUuid::WithoutBraces).toUpper());
    return QString();
}

// Expects arguments that problem has accepted: the shortcut's number is dereferenced without a
// test.
void run(AppDelegate &delegate, const QString &name, const QVariantList &parameter)
{
    if (name == u"show")
        delegate.reopen();
    else if (name == u"hide") {
        // Before finishLaunching there is no shelf, and so nothing to hide.
        if (delegate.shelf())
            delegate.shelf()->hideShelf();
    } else if (name == u"toggle")
        delegate.toggleShelf();
    else if (name == u"add")
        delegate.run(MenuCommand::AddVantle);
    else if (name == u"paste")
        delegate.run(MenuCommand::PasteVantle);
    else if (name == u"settings")
        delegate.run(MenuCommand::Settings);
    else if (name == u"capture-tab")
        delegate.incoming().captureBrowserTab();
    else if (name == import)
        delegate.showImport(parameter.isEmpty() ? QString() : parameter.first().toString());
    else if (name == shortcut)
        delegate.hotKeys().handleHotKey(GlobalHotKeyRegistry::signature, *shortcutId(parameter));
    else if (name == open && delegate.shelf())
        delegate.shelf()->runVantle(vantleId(parameter));
}

} // namespace ApplicationActions
