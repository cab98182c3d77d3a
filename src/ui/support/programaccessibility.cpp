/*
 * Registers one factory function with Qt, which calls it with a class name and an object when an
 * interface is asked for.
 */
#include "ui/support/programaccessibility.h"

#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QAccessibleWidget>

namespace ProgramAccessibility {

namespace {

QAccessibleInterface *create(const QString &key, QObject *object)
{
    // The key decides the cast, so these names must match the classes exactly.
    if (key == u"VantleCollectionView") {
        auto *view = static_cast<VantleCollectionView *>(object);
        return new PaintedListAccessible(view, view->accessibleRows());
    }
    if (key == u"ShelfSidebarView") {
        auto *view = static_cast<ShelfSidebarView *>(object);
        return new PaintedListAccessible(view, view->accessibleRows());
    }
    if (key == u"ShelfWindow" || key == u"PreferencesController" || key == u"HelpController")
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Null leaves the object to Qt's other factories and its base classes.
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(create);
}

} // namespace ProgramAccessibility
