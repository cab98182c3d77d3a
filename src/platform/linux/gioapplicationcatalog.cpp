/*
 * Finds a content type for a URL and lists the desktop applications GIO has registered for it. An
 * empty type, as for a URL without a scheme, gives an empty list.
 */
#include "platform/linux/gioapplicationcatalog.h"

#include <QFile>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

QList<ApplicationCatalog::Application> GioApplicationCatalog::applicationsFor(const QUrl &url,
                                                                              bool folder) const
{
    QByteArray type;
    if (folder) {
        type = "inode/directory";
    } else if (url.isLocalFile()) {
        gboolean uncertain = false;
        // No data is passed, so the guess rests on the name and the file is not opened.
        gchar *guessed = g_content_type_guess(QFile::encodeName(url.toLocalFile()).constData(),
                                              nullptr, 0, &uncertain);
        // GIO content types are converted before use as MIME types. Both strings belong to the
        // caller, and g_free accepts null.
        gchar *mime = guessed ? g_content_type_get_mime_type(guessed) : nullptr;
        type = mime ? QByteArray(mime) : QByteArray();
        g_free(mime);
        g_free(guessed);
    } else if (!url.scheme().isEmpty()) {
        type = "x-scheme-handler/" + url.scheme().toLower().toUtf8();
    }
    QList<Application> applications;
    if (type.isEmpty())
        return applications;
    GList *all = g_app_info_get_all_for_type(type.constData());
    for (GList *entry = all; entry; entry = entry->next) {
        auto *info = static_cast<GAppInfo *>(entry->data);
        if (G_IS_DESKTOP_APP_INFO(info)) {
            const char *file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
            if (file)
                applications.append({QFile::decodeName(file),
                                     QString::fromUtf8(g_app_info_get_display_name(info))});
        }
    }
    // Frees the list and drops the reference held on each entry, so names are copied out first.
    g_list_free_full(all, g_object_unref);
    return applications;
}
