#pragma once

#include "core/icons/iconpickerstate.h"
#include "core/model/vantle.h"
#include "ui/icons/visualicongrid.h"

#include <QDialog>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThreadPool>

class IconChoiceWell;
class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;

// The dialog in which the user gives one Vantle its own icon: automatic, a
// symbol in a colour, an emoji, or an image from a file or a web address.
// It never touches the library: on Save, `chosen` holds the changed Vantle.
class VantleIconPicker : public QDialog {
    Q_OBJECT

public:
    VantleIconPicker(const Vantle &vantle, const QString &accentHex, QWidget *parent = nullptr);
    ~VantleIconPicker() override;

    // The Vantle the picker was opened for, with its four custom-icon fields
    // as chosen.
    Vantle chosen() const { return appliedTo(m_vantle); }
    // Another copy of it (as the library holds it now) with those fields.
    Vantle appliedTo(const Vantle &vantle) const;
    const IconPickerState &state() const { return m_state; }
    // The pop-up grid while it is shown.
    VisualIconGrid *visualGrid() const { return m_grid; }
    // The program that draws an SVG file the user chose (this program, run
    // with SvgRasterizer::argument).
    void setSvgRasterizer(const QString &program) { m_svgRasterizer = program; }

    // The actions of the controls, for the keyboard and for tests.
    void chooseSymbol();
    void chooseImageSource();
    void visualSelection(const QString &identifier);
    void menuSelection(const QString &item);
    void loadURL();
    void acceptImageFile(const QString &path);

Q_SIGNALS:
    // A download or a file read has been handled (the status says how).
    void imageSettled();

protected:
    void done(int result) override;

private:
    void refresh();
    void showGrid(bool emoji);
    void selectionChanged();
    void chooseColor();
    void emojiEdited(const QString &text);
    // `userFile`: the user chose the file here, and an SVG drawing is taken
    // too; a download is taken only as a picture.
    void normalise(int generation, std::function<std::optional<QByteArray>()> read,
                   const QString &name, bool userFile);
    // The image well's picture: decoded off the UI thread when the bytes change.
    const QImage &preview();

    Vantle m_vantle;
    IconPickerState m_state;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_download;
    QPointer<VisualIconGrid> m_grid;

    QCheckBox *m_automatic;
    IconChoiceWell *m_iconWell;
    IconChoiceWell *m_imageWell;
    QLabel *m_colorLabel;
    QPushButton *m_color;
    QLabel *m_urlLabel;
    QLineEdit *m_urlField;
    QPushButton *m_load;
    QLabel *m_emojiLabel;
    QLineEdit *m_emojiField;
    QPushButton *m_emojiPalette;
    QLabel *m_status;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QString m_svgRasterizer;
    std::optional<QByteArray> m_previewData;
    QImage m_preview;
    // Last: files are read and pictures normalised here, and its jobs end
    // before the rest of the picker goes.
    QThreadPool m_reading;
};
