/*
 * Holds both ends of a drawing done in a child process. The calling side checks the document,
 * starts the program, pipes the SVG in and waits for a PNG; the child's side, run(), limits
 * itself, repeats the checks, draws and writes the PNG out. They share the size cap and the
 * checks, and speak only through standard input, standard output and the exit code: 0 for a
 * picture, 2 for a refused document, 3 for a failed step.
 */
#include "ui/icons/svgrasterizer.h"

#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace SvgRasterizer {

namespace {

constexpr qsizetype mostBytes = 4 << 20;
constexpr int side = 256;

// A reference that stays inside the document: "#id" or "url(#id)".
bool isLocalReference(QStringView value)
{
    const QStringView trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// Every url(…) in a style names a part of the document, and nothing is imported.
bool isLocalStyle(QStringView style)
{
    if (style.contains(u"@import"_s, Qt::CaseInsensitive))
        return false;
    // In "fill:url( '#a')" the text after the bracket is trimmed and loses its quote, leaving
    // "#a')", which passes. "url(http:" fails, and so does an empty "url()".
    for (qsizetype at = style.indexOf(u"url("_s, 0, Qt::CaseInsensitive); at >= 0;
         at = style.indexOf(u"url("_s, at + 4, Qt::CaseInsensitive)) {
        QStringView rest = style.sliced(at + 4).trimmed();
        if (rest.startsWith(u'"') || rest.startsWith(u'\''))
            rest = rest.sliced(1);
        if (!rest.startsWith(u'#'))
            return false;
    }
    return true;
}

} // namespace

bool isSvg(QByteArrayView bytes)
{
    // Only the first 4096 bytes count, so an <svg> tag behind a longer comment is not found.
    // Trimming removes white space alone: a byte order mark in front also gives false.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    return head.trimmed().startsWith("<") && head.contains("<svg");
}

// Walks the whole document token by token and stops at the first outside reference. Names are
// compared without their namespace prefix, so "xlink:href" is caught as "href".
bool isSelfContained(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // The usual document type line is harmless; entities are not.
            if (!reader.entityDeclarations().isEmpty())
                return false;
            break;
        case QXmlStreamReader::EntityReference: return false;
        case QXmlStreamReader::ProcessingInstruction:
            // Other targets, such as "xml-stylesheet", can pull in outside files.
            if (reader.processingInstructionTarget() != u"xml"_s)
                return false;
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = reader.name();
            if (name == u"image"_s || name == u"foreignObject"_s || name == u"script"_s)
                return false;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QStringView key = attribute.name();
                if ((key == u"href"_s || key == u"src"_s) && !isLocalReference(attribute.value()))
                    return false;
                // Every attribute is tested as a style, because url(…) may stand in "fill",
                // "filter" or "mask" as well as in "style".
                if (!isLocalStyle(attribute.value()))
                    return false;
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Applies to all text, not just that of <style>, so a title containing "@import" also
            // has the drawing refused.
            if (!isLocalStyle(reader.text()))
                return false;
            break;
        default: break;
        }
    }
    // A parse error ends the loop too; malformed or cut-off documents are refused here.
    return !reader.hasError();
}

std::optional<QByteArray> rasterize(const QByteArray &svg, const QString &program,
                                    std::chrono::milliseconds budget)
{
    if (svg.size() > mostBytes || !isSvg(svg) || !isSelfContained(svg))
        return std::nullopt;
    QProcess process;
    // Standard output must carry nothing but the PNG, so messages are kept apart and dropped.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {QString::fromLatin1(argument)});
    if (!process.waitForStarted(int(budget.count())))
        return std::nullopt;
    process.write(svg);
    // The child reads until the end of its input, so without this it would go on waiting.
    process.closeWriteChannel();
    // Given up at the budget, or at once when the program quits.
    const QDeadlineTimer deadline(budget);
    // Waits in steps of 50 ms so that quitting is noticed quickly. For a process that is no longer
    // running the wait returns false at once, and the state test keeps that from spinning until
    // the deadline.
    while (!process.waitForFinished(50)) {
        if (deadline.hasExpired() || QtImageDecoder::isAbandoned() ||
            process.state() == QProcess::NotRunning) {
            process.kill();
            // Waits for the killed process to be gone before the QProcess is destroyed.
            process.waitForFinished(-1);
            return std::nullopt;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const QByteArray png = process.readAllStandardOutput();
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    return png;
}

int run()
{
    // The drawing may take this much memory and processor time, no more.
    const rlimit seconds{10, 10};
    // Limits are set before any input is read, so they cover parsing as well as drawing.
    if (::setrlimit(RLIMIT_CPU, &seconds) != 0)
        return 3;
#ifndef __SANITIZE_ADDRESS__
    // (AddressSanitizer's own reservations are far larger: the tests' build
    // keeps the time budget alone.)
    constexpr rlim_t memory = rlim_t(1) << 30;
    const rlimit addressSpace{memory, memory};
    if (::setrlimit(RLIMIT_AS, &addressSpace) != 0)
        return 3;
#endif
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 3;
    // One byte past the cap tells a document of exactly 4 MiB, which is accepted, from a longer
    // one.
    const QByteArray svg = input.read(mostBytes + 1);
    if (svg.size() > mostBytes || !isSvg(svg) || !isSelfContained(svg))
        return 2;

    // No display is needed to draw into a picture.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to these, so they are declared before it and outlive it.
    // The platform variable must also be set before it is constructed.
    int argc = 1;
    char name[] = "dodazev";
    char *argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return 2;
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = QSizeF(side, side);
    // A 512 by 128 drawing becomes 256 by 64 and is centred below with 96 empty rows above it.
    size.scale(side, side, Qt::KeepAspectRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter,
                    QRectF(QPointF((side - size.width()) / 2, (side - size.height()) / 2), size));
    // Painting must be finished before the image is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return 3;
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly) || output.write(png) != png.size())
        return 3;
    return 0;
}

} // namespace SvgRasterizer
