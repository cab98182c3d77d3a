/*
 * Runs the icon dialog around one IconPickerState: the controls change that state and then call
 * refresh(), which lays out and redraws the widgets from it. Pictures take a longer path. A chosen
 * file or a finished download goes to normalise(), which works on a private thread pool and posts
 * its result back to the UI thread. A generation number travels with that job, and a result whose
 * number no longer matches the state is dropped. The image well's preview is decoded on the same
 * pool, but is matched by its bytes instead.
 */
#include "ui/icons/vantleiconpicker.h"

#include "core/support/atomicfile.h"
#include "core/support/boundedrequest.h"
#include "core/support/textunits.h"
#include "ui/icons/iconchoicewell.h"
#include "ui/icons/iconimages.h"
#include "ui/icons/qtimagedecoder.h"
#include "ui/icons/svgrasterizer.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/icons/visualicongrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The width is fixed and only the height follows the state. The x positions in refresh() are
// written for this width: Save ends at 350 + 86 = 436, which leaves the same margin of 24 as on
// the left.
constexpr int pickerWidth = 460;
// A picture from a file or the web: a photo is welcome, a film is not.
constexpr BoundedRequest::Limits imageLimits{std::chrono::seconds(30), 20 << 20, 5};

// Text that does not parse as a colour becomes black, so the button, the grid's tint and the
// colour dialog are given a valid colour.
QColor colorOf(const QString &hex)
{
    const QColor colour(hex);
    return colour.isValid() ? colour : QColor(Qt::black);
}

} // namespace

// The controls are filled from the state before their signals are connected, so ticking the box
// here does not run selectionChanged(). The first refresh() comes last, when the widgets it
// touches exist.
VantleIconPicker::VantleIconPicker(const Vantle &vantle, const QString &accentHex, QWidget *parent)
    : QDialog(parent)
    , m_vantle(vantle)
    , m_state(IconPickerState::from(vantle, accentHex))
    , m_automatic(new QCheckBox(u"Automatic"_s, this))
    , m_iconWell(new IconChoiceWell(u"ICON"_s, this))
    , m_imageWell(new IconChoiceWell(u"IMAGE"_s, this))
    , m_colorLabel(new QLabel(u"Color"_s, this))
    , m_color(new QPushButton(this))
    , m_urlLabel(new QLabel(u"Image URL"_s, this))
    , m_urlField(new QLineEdit(this))
    , m_load(new QPushButton(u"Load"_s, this))
    , m_emojiLabel(new QLabel(u"Emoji"_s, this))
    , m_emojiField(new QLineEdit(this))
    , m_emojiPalette(new QPushButton(u"Emoji & Symbols…"_s, this))
    , m_status(new QLabel(this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
    , m_save(new QPushButton(u"Save"_s, this))
    , m_svgRasterizer(QCoreApplication::applicationFilePath())
{
    // "[*]" in a title marks where Qt shows a modified flag: a name's own stays.
    QString name = TextUnits::boundedPrefix(vantle.name);
    // A name "a[*]b" becomes "a[*][*]b", which Qt shows as "a[*]b" again.
    setWindowTitle(u"Icon for “"_s + name.replace(u"[*]"_s, u"[*][*]"_s) + u"”"_s);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);
    m_urlField->setPlaceholderText(u"https://…"_s);
    m_emojiField->setPlaceholderText(u"Paste or choose an emoji"_s);
    m_emojiPalette->setObjectName(u"palette"_s);
    m_emojiField->setText(m_state.emoji.value_or(QString()));
    // Plain text keeps the label from reading markup in whatever the state puts here.
    m_status->setTextFormat(Qt::PlainText);
    QFont small = m_status->font();
    small.setPixelSize(11);
    m_status->setFont(small);
    m_save->setDefault(true);
    m_automatic->setChecked(m_state.automatic);
    m_color->setAccessibleName(u"Color"_s);

    connect(m_automatic, &QCheckBox::toggled, this, [this](bool on) {
        m_state.automatic = on;
        selectionChanged();
    });
    connect(m_color, &QPushButton::clicked, this, &VantleIconPicker::chooseColor);
    connect(m_iconWell, &IconChoiceWell::clicked, this, &VantleIconPicker::chooseSymbol);
    connect(m_imageWell, &IconChoiceWell::clicked, this, &VantleIconPicker::chooseImageSource);
    connect(m_urlField, &QLineEdit::returnPressed, this, &VantleIconPicker::loadURL);
    connect(m_load, &QPushButton::clicked, this, &VantleIconPicker::loadURL);
    // textEdited reports the user's typing only, so the setText() calls in emojiEdited() and
    // visualSelection() do not come back through here.
    connect(m_emojiField, &QLineEdit::textEdited, this, &VantleIconPicker::emojiEdited);
    connect(m_emojiPalette, &QPushButton::clicked, this, [this] { visualSelection(u"palette"_s); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);

    resize(pickerWidth, m_state.height());
    refresh();
}

VantleIconPicker::~VantleIconPicker()
{
    // Reads and decodes not started are dropped; the one under way ends
    // within its budget.
    m_reading.clear();
    // A job holds a plain pointer to the picker and posts to it, so the picker must outlive the
    // job. A call that is already posted but not yet run is discarded by Qt together with its
    // receiver.
    m_reading.waitForDone();
}

Vantle VantleIconPicker::appliedTo(const Vantle &vantle) const
{
    // The state belongs to core and the drawing of an emoji to the UI, so the state is handed the
    // function to call.
    return m_state.applied(vantle, IconImages::emojiPNG);
}

// QDialog's accept() and reject() both end here, which makes it the one place to stop what is
// running. The state is told first, because abort() can emit finished before it returns, and that
// handler asks the state whether its generation still counts.
void VantleIconPicker::done(int result)
{
    // Whatever is still loading no longer counts.
    m_state.abandonDownload();
    if (m_download)
        m_download->abort();
    if (m_grid)
        m_grid->close();
    QDialog::done(result);
}

// Derives layout, visibility, artwork and status from m_state, so a caller changes the state first
// and then calls this. It runs once more when preview() has its picture; that run finds the bytes
// unchanged and starts no new decode, which ends the circle.
void VantleIconPicker::refresh()
{
    const int h = m_state.height();
    // The top edge stays where it is.
    const QRect before = geometry();
    setFixedSize(pickerWidth, h);
    // Before the first show the position is still left to the window system, so only a visible
    // dialog is put back.
    if (isVisible())
        move(before.topLeft());
    // Frames are given with y growing upward from the bottom edge.
    const auto place = [h](QWidget *widget, int x, int y, int w, int height) {
        // With h = 400, a widget at y = 76 with height 26 gets the top 400 - 76 - 26 = 298.
        widget->setGeometry(x, h - y - height, w, height);
    };
    // Positions written as h - n keep their distance from the top: this box sits at h - (h - 44) -
    // 22 = 22 whatever the height is. The plain numbers further down keep their distance from the
    // bottom edge.
    place(m_automatic, 24, h - 44, 180, 22);
    place(m_iconWell, 21, h - 244, 202, 190);
    place(m_imageWell, 237, h - 244, 202, 190);
    place(m_colorLabel, 24, h - 277, 80, 22);
    place(m_color, 174, h - 277, 46, 26);
    place(m_urlLabel, 24, 106, 180, 20);
    place(m_urlField, 24, 76, 322, 26);
    place(m_load, 354, 74, 82, 30);
    // The emoji row takes the same place as the URL row above, so the two must not be visible
    // together.
    place(m_emojiLabel, 24, 106, 180, 20);
    place(m_emojiField, 24, 76, 224, 26);
    place(m_emojiPalette, 256, 74, 180, 30);
    place(m_status, 24, 53, 412, 18);
    place(m_cancel, 260, 16, 82, 30);
    place(m_save, 350, 16, 86, 30);

    for (QWidget *row : {static_cast<QWidget *>(m_urlLabel), static_cast<QWidget *>(m_urlField),
                         static_cast<QWidget *>(m_load)})
        row->setVisible(m_state.showsURLRow());
    for (QWidget *row : {static_cast<QWidget *>(m_emojiLabel), static_cast<QWidget *>(m_emojiField),
                         static_cast<QWidget *>(m_emojiPalette)})
        row->setVisible(m_state.showsEmojiRow());

    m_iconWell->setEnabled(m_state.wellsEnabled());
    m_imageWell->setEnabled(m_state.wellsEnabled());
    m_color->setEnabled(m_state.colorEnabled());
    m_colorLabel->setEnabled(m_state.colorEnabled());
    const QColor colour = colorOf(m_state.colorHex);
    // The style sheet replaces the native look of a disabled button, so the dimmed colour is
    // spelled out. It needs HexArgb, because the plain name() leaves out the alpha.
    QColor dimmed = colour;
    dimmed.setAlphaF(0.35);
    m_color->setStyleSheet(u"QPushButton { background: %1; border: 1px solid palette(mid);"
                           u" border-radius: 4px; } QPushButton:disabled { background: %2; }"_s.arg(
                               colour.name(), dimmed.name(QColor::HexArgb)));

    const IconPickerState::Mode mode = m_state.mode();
    m_iconWell->setSelected(mode == IconPickerState::Mode::Symbol ||
                            mode == IconPickerState::Mode::Emoji);
    m_imageWell->setSelected(mode == IconPickerState::Mode::Image);

    m_iconWell->setCaption(m_state.emoji ? u"Emoji"_s : u"Choose icon"_s);
    const QImage emojiImage = m_state.emoji ? IconImages::emojiImage(*m_state.emoji) : QImage();
    // An emoji that yields no picture falls back to the symbol's shape without a tint. The chosen
    // colour is passed only when the symbol itself is the choice.
    if (!emojiImage.isNull())
        m_iconWell->setArtwork(emojiImage, std::nullopt);
    else
        m_iconWell->setArtwork(SymbolCatalog::image(m_state.symbol, 96, devicePixelRatioF()),
                               m_state.emoji ? std::nullopt : std::optional(colour));

    m_imageWell->setCaption(m_state.imageName);
    // The preview is null when there are no bytes, while they are being decoded, and when they do
    // not decode. The placeholder symbol is shown in all three cases.
    const QImage &image = preview();
    if (!image.isNull()) {
        m_imageWell->setArtwork(image, std::nullopt);
    } else {
        QColor secondary = palette().color(QPalette::WindowText);
        secondary.setAlphaF(0.55);
        m_imageWell->setArtwork(
            SymbolCatalog::image(u"photo.badge.plus"_s, 96, devicePixelRatioF()), secondary);
    }

    // Cut to the 412 points of width the label was given above.
    m_status->setText(m_status->fontMetrics().elidedText(m_state.status, Qt::ElideRight, 412));
    m_save->setEnabled(m_state.saveEnabled());
}

// Caches one picture by content: m_previewData holds the bytes last asked for, m_preview what came
// of them. New bytes clear the picture and start a decode, and the caller gets a null image for
// now; the finished decode calls refresh(), which comes back here and finds the picture.
const QImage &VantleIconPicker::preview()
{
    if (m_state.imageData == m_previewData)
        return m_preview;
    // Recorded before the decode starts, so a refresh in the meantime takes the early return above
    // instead of starting a second job.
    m_previewData = m_state.imageData;
    m_preview = QImage();
    if (!m_previewData)
        return m_preview;
    // Bytes from the library (another computer) or the user: decoded within
    // bounds, on the picker's own pool.
    m_reading.start([self = this, data = *m_previewData] {
        const QImage image = QtImageDecoder().decode(data).value<QImage>();
        // The members and widgets belong to the UI thread, so the job only posts. The queued call
        // runs in the thread of its context object, the picker.
        QMetaObject::invokeMethod(
            self,
            [self, data, image] {
                // The choice has moved on while these bytes were being decoded, and an older
                // picture must not replace the newer one.
                if (self->m_previewData != data)
                    return;
                self->m_preview = image;
                self->refresh();
            },
            Qt::QueuedConnection);
    });
    return m_preview;
}

// Called after a field of the state was set directly. The state works out the consequences before
// refresh(), so that the widgets show them.
void VantleIconPicker::selectionChanged()
{
    m_state.selectionChanged();
    refresh();
}

void VantleIconPicker::chooseColor()
{
    // open() returns at once. colorSelected comes only when the user accepts, so cancelling leaves
    // the colour as it was.
    auto *dialog = new QColorDialog(colorOf(m_state.colorHex), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor &colour) {
        // name() gives lower case without alpha, so an orange is stored as "#FF8800".
        m_state.colorHex = colour.name().toUpper();
        selectionChanged();
    });
    dialog->open();
}

void VantleIconPicker::chooseSymbol()
{
    // Tested here too, because the method is public and can be called without a click on the well.
    // The grid then opens on the emoji when one is chosen, else on the symbols.
    if (m_state.automatic)
        return;
    m_state.leaveImageMode();
    refresh();
    showGrid(m_state.emoji.has_value());
}

// A grid shows one list for its whole life, so switching between icons and emoji closes it and
// builds another in the same place.
void VantleIconPicker::showGrid(bool emoji)
{
    // This may run inside a signal of that very grid. Closing deletes it later, from the event
    // loop, and the QPointer then clears itself.
    if (m_grid)
        m_grid->close();
    // The values are positional and must follow the order of the fields in VisualIconGrid::Choice.
    m_grid = new VisualIconGrid(
        {emoji, m_state.symbol, m_state.emoji, colorOf(m_state.colorHex), !m_state.automatic},
        this);
    m_grid->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_grid, &VisualIconGrid::pressed, this, &VantleIconPicker::visualSelection);
    // Below the icon well.
    m_grid->move(m_iconWell->mapToGlobal(QPoint(0, m_iconWell->height())));
    m_grid->show();
}

// Takes the identifiers that VisualIconGrid announces, and "palette" from the dialog's own button.
// One that starts with "mode:" only swaps the grid; the others close it and are passed to the
// state.
void VantleIconPicker::visualSelection(const QString &identifier)
{
    if (m_state.automatic)
        return;
    if (identifier.startsWith(u"mode:")) {
        showGrid(identifier == u"mode:Emoji");
        return;
    }
    if (m_grid)
        m_grid->close();
    m_state.chooseGridItem(identifier);
    // The emoji is read without a check, so chooseGridItem() has to leave one set for an "emoji:"
    // identifier.
    if (identifier.startsWith(u"emoji:"))
        m_emojiField->setText(*m_state.emoji);
    refresh();
    if (identifier == u"more" || identifier == u"palette") {
        m_emojiField->setFocus();
        // The desktop's character picker, when one is installed.
        const QString characters = QStandardPaths::findExecutable(u"gnome-characters"_s);
        if (!characters.isEmpty())
            QProcess::startDetached(characters, {});
    }
}

void VantleIconPicker::emojiEdited(const QString &text)
{
    if (!m_state.emojiTyped(text))
        return;
    // The field is rewritten from the state, so that it shows the emoji that will be used and not
    // the raw text.
    m_emojiField->setText(*m_state.emoji);
    refresh();
}

void VantleIconPicker::chooseImageSource()
{
    // The state is told before the menu opens, and nothing here takes that back when the menu is
    // dismissed without a choice.
    m_state.enterImageMode();
    refresh();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"Choose file…"_s, this, [this] { menuSelection(u"file"_s); })
        ->setEnabled(!m_state.automatic);
    menu->addAction(u"From URL…"_s, this, [this] { menuSelection(u"url"_s); })
        ->setEnabled(!m_state.automatic);
    menu->popup(m_imageWell->mapToGlobal(QPoint(0, 0)));
}

// Items other than "file" and "url" do nothing.
void VantleIconPicker::menuSelection(const QString &item)
{
    if (item == u"file") {
        auto *files =
            new QFileDialog(this, QString(), QString(),
                            u"Images (*.png *.jpg *.jpeg *.gif *.bmp *.ico *.svg *.webp)"_s);
        files->setAttribute(Qt::WA_DeleteOnClose);
        files->setFileMode(QFileDialog::ExistingFile);
        connect(files, &QFileDialog::fileSelected, this, &VantleIconPicker::acceptImageFile);
        files->open();
    } else if (item == u"url") {
        // Entered again because this method is public and can be reached without the menu.
        m_state.enterImageMode();
        m_state.urlOpen = true;
        refresh();
        m_urlField->setFocus();
    }
}

void VantleIconPicker::acceptImageFile(const QString &path)
{
    m_state.abandonDownload();
    if (m_download)
        m_download->abort();
    m_state.loading = true;
    refresh();
    // The generation is read after abandonDownload(), so the job carries the number that is
    // current from here on.
    normalise(
        m_state.generation,
        [path]() -> std::optional<QByteArray> {
            // Runs on the pool. The body limit of a download applies to a file as well: 20 << 20
            // is 20,971,520 bytes.
            const AtomicFile::Contents contents =
                AtomicFile::read(path, 0, imageLimits.maximumBody);
            if (contents.outcome != AtomicFile::Contents::Outcome::Read)
                return std::nullopt;
            return contents.bytes;
        },
        QFileInfo(path).fileName(), true);
}

void VantleIconPicker::loadURL()
{
    const std::optional<int> generation = m_state.startDownload(m_urlField->text());
    if (!generation) {
        // The text is not an address; a download under way goes on.
        refresh();
        return;
    }
    // abort() can emit the old reply's finished signal before it returns. By now the state holds
    // the generation handed out above, and the old handler compares its own number with that.
    if (m_download)
        m_download->abort();
    refresh();
    QNetworkReply *reply =
        BoundedRequest::get(m_network, QUrl(m_urlField->text().trimmed()), imageLimits);
    m_download = reply;
    // The handler keeps its own reply and number, since m_download may point to a newer reply by
    // the time it runs.
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation = *generation] {
        // Done before any return, so that an outdated reply is released too; it is deferred
        // because the reply is still emitting.
        reply->deleteLater();
        if (generation != m_state.generation)
            return;
        const std::optional<QByteArray> body = BoundedRequest::body(*reply, imageLimits);
        if (!body) {
            m_state.downloadFailed();
            refresh();
            Q_EMIT imageSettled();
            return;
        }
        // The body is already in memory, so the read step merely returns it. The picture gets a
        // fixed name, not one taken from the address.
        normalise(
            generation, [body] { return body; }, u"Custom image"_s, false);
    });
}

// Reads and normalises off the UI thread; the result counts only while no
// newer download or file has been asked for.
void VantleIconPicker::normalise(int generation, std::function<std::optional<QByteArray>()> read,
                                 const QString &name, bool userFile)
{
    // The pool is the picker's own: its destructor waits for this job.
    m_reading.start([self = this, generation, read, name, userFile, rasterizer = m_svgRasterizer] {
        // From here to the posted call the code is on a pool thread and works on captured copies;
        // the rasterizer's path was copied on the UI thread for that reason.
        std::optional<QByteArray> bytes = read();
        std::optional<QByteArray> picture = bytes;
        // The bytes decide, not the file's extension: a raster format is recognised first, and
        // only a user's own file may then be drawn as SVG. Everything else goes to
        // normalizedImage() as it was read.
        if (userFile && bytes && QtImageDecoder::rasterFormat(*bytes).isEmpty() &&
            SvgRasterizer::isSvg(*bytes))
            picture = SvgRasterizer::rasterize(*bytes, rasterizer);
        const std::optional<QByteArray> png =
            picture ? IconImages::normalizedImage(*picture) : std::nullopt;
        // An empty png can mean that nothing was read or that the bytes made no picture.
        // `readable` keeps the two apart.
        QMetaObject::invokeMethod(
            self,
            [self, generation, readable = bytes.has_value(), png, name] {
                // An outdated result ends silently, without imageSettled().
                if (generation != self->m_state.generation)
                    return;
                if (readable)
                    self->m_state.acceptImage(png, name);
                else
                    self->m_state.fileUnreadable();
                self->refresh();
                Q_EMIT self->imageSettled();
            },
            Qt::QueuedConnection);
    });
}
