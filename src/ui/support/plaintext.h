#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// Texts from the library or from outside (names, tags, targets, paths, error
// messages quoting them) are shown as they are: markup in them is never
// rendered as bold text, a link or an image.
namespace PlainText {

// A tooltip that shows `text` literally. Qt guesses whether a tooltip is rich
// text, so the text is escaped inside a paragraph of its own.
QString toolTip(const QString &text);
// The widget's tooltip as above, and the same text, without the markup that
// keeps it plain, as what a screen reader says of the widget.
void setToolTip(QWidget &widget, const QString &text);

// The title of a button or checkbox that shows `text` literally: an "&" is
// not taken as the mark of a keyboard mnemonic.
QString buttonText(const QString &text);

// Every label of the box (its text and its informative text) as plain text.
void apply(QMessageBox &box);

} // namespace PlainText
