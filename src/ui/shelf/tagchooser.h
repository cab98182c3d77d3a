#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStringListModel;

// "Other Tag…": every tag of the library in a list that typing narrows, for a
// library with more tags than a menu can show. Return or a double click
// chooses the selected tag; the arrows move through the list from the field.
class TagChooser : public QDialog {
    Q_OBJECT

public:
    explicit TagChooser(const QStringList &tags, QWidget *parent = nullptr);

    QLineEdit &filterField() { return *m_filter; }
    QListView &list() { return *m_list; }

Q_SIGNALS:
    void chosen(const QString &tag);

protected:
    void accept() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filterChanged(const QString &text);

    QStringList m_fullTags;
    QStringListModel *m_tags;
    QSortFilterProxyModel *m_filtered;
    QLineEdit *m_filter;
    QListView *m_list;
};
