#include "app/selftest.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The self-test runs before any application object exists: it needs no
    // display and touches no file or preference.
    if (SelfTest::isRequested(argc, argv))
        return SelfTest::run(stdout, stderr);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dodazev"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("com.morvane.Dodazev"));
    // Dodazev lives in the tray and keeps running with no window open.
    QApplication::setQuitOnLastWindowClosed(false);
    app.exec();
    return 0;
}
