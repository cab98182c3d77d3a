#pragma once

#include <QList>
#include <QWidget>

class QActionGroup;
class QStackedWidget;
class QToolBar;

// The settings window's tabs: a toolbar of symbol-and-label buttons over the
// selected tab's page. Each page has its preferred width; its height is what
// its content needs.
class DodazevSettingsTabsController : public QWidget {
    Q_OBJECT

public:
    explicit DodazevSettingsTabsController(QWidget *parent = nullptr);

    void addTab(QWidget *page, const QString &label, const QString &symbol, int preferredWidth);
    qsizetype count() const { return m_tabs.size(); }
    qsizetype currentIndex() const;
    void setCurrentIndex(qsizetype index);
    QString label(qsizetype index) const;
    QWidget *page(qsizetype index) const;
    int preferredWidth(qsizetype index) const { return m_tabs.at(index).preferredWidth; }
    // The content size the window takes for the selected tab: the page's
    // fitting height plus the toolbar's, and the tab's width (at least 590).
    QSize fittedSize() const;

Q_SIGNALS:
    void tabSelected(qsizetype index);

private:
    struct Tab {
        QString label;
        int preferredWidth = 0;
    };

    QToolBar *m_bar;
    QActionGroup *m_group;
    QStackedWidget *m_pages;
    QList<Tab> m_tabs;
};
