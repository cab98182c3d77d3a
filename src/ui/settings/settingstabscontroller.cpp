/*
 * Keeps three sequences in step by index: the tab records, the checkable toolbar actions and the
 * stacked pages. addTab appends to all three, so one index finds a tab's label, button and page. A
 * click or a caller goes through setCurrentIndex, which checks the button, turns the page and then
 * emits tabSelected.
 */
#include "ui/settings/settingstabscontroller.h"

#include "ui/icons/symbolcatalog.h"

#include <QActionGroup>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int narrowest = 590;
constexpr int emptyPageHeight = 348;

} // namespace

DodazevSettingsTabsController::DodazevSettingsTabsController(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QToolBar(this))
    , m_group(new QActionGroup(this))
    , m_pages(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->setIconSize(QSize(24, 24));
    m_bar->setMovable(false);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    layout->addWidget(m_pages, 1);
    m_group->setExclusive(true);
}

void DodazevSettingsTabsController::addTab(QWidget *page, const QString &label,
                                           const QString &symbol, int preferredWidth)
{
    // Taken before the append, so the first tab gets 0; the click handler keeps this number by
    // value.
    const qsizetype index = m_tabs.size();
    m_tabs.append({label, preferredWidth});
    m_pages->addWidget(page);
    const qreal ratio = devicePixelRatioF();
    QImage image = SymbolCatalog::tinted(SymbolCatalog::image(symbol, 24, ratio),
                                         palette().color(QPalette::WindowText));
    image.setDevicePixelRatio(ratio);
    QAction *action = m_bar->addAction(QIcon(QPixmap::fromImage(image)), label);
    action->setCheckable(true);
    // The stack shows the first page added to it by itself, so its button starts checked to match,
    // and no tabSelected is sent.
    action->setChecked(index == 0);
    m_group->addAction(action);
    connect(action, &QAction::triggered, this, [this, index] { setCurrentIndex(index); });
}

qsizetype DodazevSettingsTabsController::currentIndex() const
{
    return m_pages->currentIndex();
}

void DodazevSettingsTabsController::setCurrentIndex(qsizetype index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // setChecked sends toggled, not triggered, so this does not run the click handler again.
    m_group->actions().at(index)->setChecked(true);
    if (index == m_pages->currentIndex())
        return;
    m_pages->setCurrentIndex(int(index));
    Q_EMIT tabSelected(index);
}

QString DodazevSettingsTabsController::label(qsizetype index) const
{
    return m_tabs.at(index).label;
}

QWidget *DodazevSettingsTabsController::page(qsizetype index) const
{
    return m_pages->widget(int(index));
}

QSize DodazevSettingsTabsController::fittedSize() const
{
    const qsizetype index = currentIndex();
    // An empty stack reports -1, for which there is no page or width to look up.
    if (index < 0)
        return {narrowest, emptyPageHeight};
    // The page is the content in its container, whose insets make the 48.
    const QWidget *current = page(index);
    const int height = current->layout() && current->layout()->count() > 0
                           ? current->sizeHint().height()
                           : emptyPageHeight;
    const int chrome = m_bar->sizeHint().height();
    // A tab preferring 540 still gets 590; one preferring 640 gets 640.
    return {std::max(narrowest, preferredWidth(index)), height + chrome};
}
