#include "ui/dialogs/widgetdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString markup = u"<b>Bold</b> <a href='https://example.com'>link</a> "
                       u"<img src='/usr/share/pixmaps/debian-logo.png'>"_s;

// The labels of the alert that is up, as the user reads them.
struct Shown {
    QStringList plainTexts;
    bool anyRich = false;
};

Shown readAlert(QMessageBox *box)
{
    Shown shown;
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        shown.plainTexts << label->text();
        if (label->textFormat() != Qt::PlainText)
            shown.anyRich = true;
    }
    return shown;
}

} // namespace

// Message boxes show texts from the library as they are, and an error that
// arrives while an alert is up waits for it instead of opening inside it.
class TestWidgetDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alertsShowMarkupAsText_data()
    {
        QTest::addColumn<bool>("asking");

        QTest::newRow("error") << false;
        QTest::newRow("question") << true;
    }

    void alertsShowMarkupAsText()
    {
        QFETCH(bool, asking);
        WidgetDialogs dialogs;
        Shown shown;
        bool read = false;
        QTimer reader;
        reader.setInterval(0);
        connect(&reader, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || read)
                return;
            read = true;
            shown = readAlert(box);
            box->reject();
        });
        reader.start();
        if (asking)
            dialogs.ask(u"“%1” can’t be found"_s.arg(markup), markup, {u"OK"_s, u"Cancel"_s});
        else
            dialogs.showError(u"Could not read “%1”"_s.arg(markup), markup);
        QVERIFY(read);
        QVERIFY(!shown.anyRich);
        QCOMPARE(shown.plainTexts.filter(markup).size(), 2);
    }

    void errorsWaitForTheAlertThatIsUp()
    {
        WidgetDialogs dialogs;
        QStringList closed;
        qsizetype mostAtOnce = 0;
        bool reported = false;
        bool reportReturned = false;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, [&] {
            qsizetype shown = 0;
            for (QWidget *widget : QApplication::topLevelWidgets())
                shown += qobject_cast<QMessageBox *>(widget) && widget->isVisible();
            mostAtOnce = std::max(mostAtOnce, shown);
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!reported) {
                // An error reported from the event loop while the first alert is up.
                reported = true;
                QTimer::singleShot(0, [&] {
                    dialogs.showError(u"second"_s, u"reported while the first is up"_s);
                    reportReturned = true;
                });
                return;
            }
            if (box->text() == u"first"_s && !reportReturned)
                return;
            closed << box->text();
            box->reject();
        });
        closer.start();
        dialogs.showError(u"first"_s, QString());
        QTRY_COMPARE(closed.size(), 2);
        QCOMPARE(closed, (QStringList{u"first"_s, u"second"_s}));
        QCOMPARE(mostAtOnce, 1);
    }

    // The panel to locate a moved item opens in its old folder and above the
    // shelf, which stays above other windows.
    void locatePanelStartsInTheOldFolder_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("a file") << false;
        QTest::newRow("a folder") << true;
    }
    void locatePanelStartsInTheOldFolder()
    {
        QFETCH(bool, folders);
        QTemporaryDir dir;
        WidgetDialogs dialogs;
        bool found = false;
        QString directory;
        bool onTop = false;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *panel = qobject_cast<QFileDialog *>(modal)) {
                found = true;
                directory = panel->directory().path();
                onTop = panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            }
            // Whatever is up goes, so the call below returns to be checked.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        QCOMPARE(dialogs.chooseLocation(folders, dir.path()), std::nullopt);
        QVERIFY(found);
        QCOMPARE(directory, dir.path());
        QVERIFY(onTop);
    }
};

QTEST_MAIN(TestWidgetDialogs)
#include "tst_widgetdialogs.moc"
