#include "core/bookmarks/netscapebookmarkwriter.h"

#include "core/model/tagpath.h"

#include <QHash>
#include <QUrl>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct FolderNode {
    QString name;
    std::vector<std::unique_ptr<FolderNode>> folders;
    QHash<QString, FolderNode *> byName;
    QList<const Vantle *> items;

    FolderNode &child(const QString &childName)
    {
        if (FolderNode *found = byName.value(childName))
            return *found;
        folders.push_back(std::make_unique<FolderNode>());
        folders.back()->name = childName;
        byName.insert(childName, folders.back().get());
        return *folders.back();
    }
};

QString seconds(const QDateTime &time)
{
    return QString::number(time.toSecsSinceEpoch());
}

void writeFolder(const FolderNode &node, int depth, QString &out)
{
    const QString indent(4 * depth, u' ');
    for (const Vantle *vantle : node.items) {
        out += indent + u"<DT><A HREF=\""_s +
               NetscapeBookmarkWriter::escaped(NetscapeBookmarkWriter::address(*vantle)) +
               u"\" ADD_DATE=\""_s + seconds(vantle->createdAt) + u"\" LAST_MODIFIED=\""_s +
               seconds(vantle->modifiedAt) + u'"';
        if (!vantle->tags.isEmpty())
            out += u" TAGS=\""_s + NetscapeBookmarkWriter::escaped(vantle->tags.join(u',')) + u'"';
        out += u'>' + NetscapeBookmarkWriter::escaped(vantle->name) + u"</A>\n"_s;
        if (!vantle->notes.isEmpty())
            out += indent + u"<DD>"_s + NetscapeBookmarkWriter::escaped(vantle->notes) + u'\n';
    }
    for (const auto &folder : node.folders) {
        out += indent + u"<DT><H3>"_s + NetscapeBookmarkWriter::escaped(folder->name) +
               u"</H3>\n"_s + indent + u"<DL><p>\n"_s;
        writeFolder(*folder, depth + 1, out);
        out += indent + u"</DL><p>\n"_s;
    }
}

} // namespace

QString NetscapeBookmarkWriter::address(const Vantle &vantle)
{
    // A folder's address ends in "/", as browsers write one.
    if (vantle.kind == VantleKind::Folder && vantle.target.startsWith(u'/'))
        return QUrl::fromLocalFile(vantle.target.endsWith(u'/') ? vantle.target
                                                                : vantle.target + u'/')
            .toString(QUrl::FullyEncoded);
    if (vantle.kind == VantleKind::File ||
        (vantle.kind == VantleKind::App && vantle.target.startsWith(u'/')))
        return QUrl::fromLocalFile(vantle.target).toString(QUrl::FullyEncoded);
    return vantle.target;
}

QString NetscapeBookmarkWriter::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case u'"': out += u"&quot;"_s; break;
        case u'\n': out += u"&#10;"_s; break;
        case u'\r': break;
        default: out += c;
        }
    }
    return out;
}

QByteArray NetscapeBookmarkWriter::write(const QList<Vantle> &vantles)
{
    FolderNode root;
    for (const Vantle &vantle : vantles) {
        FolderNode *node = &root;
        if (!vantle.tags.isEmpty()) {
            // As deep as the tag tree goes; deeper levels stay in the last name.
            QStringList levels = TagPath::levels(vantle.tags.first());
            if (levels.size() > TagPath::deepestLevel)
                levels = levels.first(TagPath::deepestLevel - 1)
                         << levels.sliced(TagPath::deepestLevel - 1).join(u'/');
            for (const QString &level : std::as_const(levels))
                node = &node->child(level);
        }
        node->items.append(&vantle);
    }
    QString out = u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                  "<!-- This is an automatically generated file.\n"
                  "     It will be read and overwritten.\n"
                  "     DO NOT EDIT! -->\n"
                  "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                  "<TITLE>Bookmarks</TITLE>\n"
                  "<H1>Bookmarks</H1>\n"
                  "<DL><p>\n"_s;
    writeFolder(root, 1, out);
    out += u"</DL><p>\n"_s;
    return out.toUtf8();
}
