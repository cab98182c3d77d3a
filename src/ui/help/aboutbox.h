#pragma once

#include <QDialog>

// "About Dodazev": the program's name, version, purpose and licence, in a
// window wide enough for its title.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    static QString version();
    static QString licence();
};
