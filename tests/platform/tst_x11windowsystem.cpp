#include "platform/linux/x11windowsystem.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The window's states as the window manager reads them.
QString states(const QWindow &window)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window.winId()), u"_NET_WM_STATE"_s});
    if (!xprop.waitForFinished(10000))
        return u"xprop did not answer"_s;
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

} // namespace

// A panel has no taskbar or pager entry unless the user asks for one; the
// window manager reads that as it maps the window.
class TestX11WindowSystem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void taskbarEntryOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("inTaskbar");
        QTest::newRow("a panel") << false;
        QTest::newRow("shown in the taskbar") << true;
    }
    void taskbarEntryOnlyWhenAsked()
    {
        QFETCH(bool, inTaskbar);
        X11WindowSystem windows;
        QWindow window;
        window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.resize(200, 100);
        window.create();
        windows.setInTaskbar(window, inTaskbar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shown = states(window);
        QCOMPARE(shown.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s), !inTaskbar);
        QCOMPARE(shown.contains(u"_NET_WM_STATE_SKIP_PAGER"_s), !inTaskbar);
        // Qt's own states stay beside them.
        QVERIFY2(shown.contains(u"_NET_WM_STATE_ABOVE"_s), qPrintable(shown));
    }
};

QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
