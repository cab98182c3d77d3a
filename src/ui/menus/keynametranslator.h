#pragma once

#include <QTranslator>

// Qt writes the key it calls Meta as "Meta" in menus; Linux desktops, the
// settings and the help call it Super. Installed, every key sequence Qt shows
// reads as the program's own labels do.
class KeyNameTranslator : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};
