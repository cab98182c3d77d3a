/*
 * A frameless line edit for a table cell that offers Tab and Shift+Tab to a callback before
 * ordinary focus handling gets them.
 */
#include "ui/settings/searchenginetextfield.h"

#include <QKeyEvent>

SearchEngineTextField::SearchEngineTextField(const QUuid &engineID, SearchEngineField field,
                                             QWidget *parent)
    : QLineEdit(parent)
    , m_engineID(engineID)
    , m_field(field)
{
    setFrame(false);
    // The table's alternating rows show through.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

bool SearchEngineTextField::event(QEvent *event)
{
    // Caught here because `QWidget::event` turns Tab into a focus change before `keyPressEvent`
    // could see it. Without a callback, Tab behaves as usual.
    if (event->type() == QEvent::KeyPress && onTab) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && onTab(this, key == Qt::Key_Backtab))
            return true;
    }
    return QLineEdit::event(event);
}

void SearchEngineTextField::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QLineEdit::mousePressEvent(event);
}
