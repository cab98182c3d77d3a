/*
 * Checks the colours of the shelf: the palettes of the visual styles, the gradients behind panes
 * and the full-screen overlay, the tints and tips of tiles, and the contrast of ordinary controls.
 * Palette::make() turns a style, an accent and a set of system colours into the base colours, and
 * tintFor() mixes the accent into those for a pane. Accent and system colours are fixed here, so
 * the expected numbers can be worked out by hand. Only the last test changes the application's own
 * palette, and it sets it back afterwards.
 */
#include "core/model/vantle.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/fullscreenoverlayview.h"
#include "ui/shelf/palette.h"
#include "ui/shelf/panebackdropview.h"
#include "ui/shelf/vantletilepainter.h"
#include "ui/support/contraststyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Rgba = std::array<double, 4>;

Rgba rgba(const QColor &color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

// The tolerance lies between rounding and a real difference: rounding to 8 bits moves a channel by
// at most about 0.002, while one full step is 1/255, about 0.0039, and fails.
bool near(const QColor &actual, const Rgba &expected)
{
    const Rgba got = rgba(actual);
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(got[i] - expected[i]) > 0.003)
            return false;
    }
    return true;
}

QString text(const QColor &color)
{
    const Rgba c = rgba(color);
    return u"(%1, %2, %3, %4)"_s.arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]);
}

// Variadic because the commas between the channels would otherwise split them into separate macro
// arguments. QVERIFY2 returns from the function around it, so this must stand directly in a test
// function.
#define COMPARE_COLOR(actual, ...)                                                                 \
    QVERIFY2(near(actual, Rgba{__VA_ARGS__}), qPrintable(u"" #actual " is "_s + text(actual)))

const Palette::SystemColors systemColors{
    .windowBackground = QColor(236, 236, 236),
    .controlBackground = QColor(255, 255, 255),
    .label = QColor(0, 0, 0),
    .secondaryLabel = QColor(0, 0, 0, 140),
    .quaternaryLabel = QColor(0, 0, 0, 26),
};

// Accent (0.4, 0.2, 1): a colour whose blends are easy to follow.
const QColor accent = QColor::fromRgbF(0.4f, 0.2f, 1.0f);

} // namespace

Q_DECLARE_METATYPE(VisualStyle)
Q_DECLARE_METATYPE(PaneKind)

Q_DECLARE_METATYPE(AppearanceChoice)

class TestPalette : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void styles_data()
    {
        QTest::addColumn<VisualStyle>("style");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QList<double>>("greys"); // window, panel, sidebar; -1: not grey
        QTest::addColumn<double>("hoverAlpha");

        // The three greys are compared by position, in the order window, panel, sidebar.
        QTest::newRow("luminous dark")
            << VisualStyle::Luminous << true << QList<double>{0.12, 0.18, 0.105} << 0.11;
        QTest::newRow("luminous light")
            << VisualStyle::Luminous << false << QList<double>{0.98, 1, 0.965} << 0.11;
        // Asked for with dark off, yet the greys are dark: this style has only one look.
        QTest::newRow("obsidian ignores the appearance")
            << VisualStyle::Obsidian << false << QList<double>{0.055, 0.11, 0.035} << 0.17;
        QTest::newRow("overlay dark")
            << VisualStyle::Overlay << true << QList<double>{0.105, 0.145, 0.075} << 0.14;
        QTest::newRow("overlay light")
            << VisualStyle::Overlay << false << QList<double>{0.97, 1, 0.93} << 0.14;
    }
    void styles()
    {
        QFETCH(VisualStyle, style);
        QFETCH(bool, dark);
        QFETCH(QList<double>, greys);
        QFETCH(double, hoverAlpha);
        const Palette p = Palette::make(style, accent, dark, systemColors);
        COMPARE_COLOR(p.window, greys[0], greys[0], greys[0], 1);
        COMPARE_COLOR(p.panel, greys[1], greys[1], greys[1], 1);
        COMPARE_COLOR(p.sidebar, greys[2], greys[2], greys[2], 1);
        // The hover colour is the accent itself; only its opacity differs between these styles.
        COMPARE_COLOR(p.hover, 0.4, 0.2, 1, hoverAlpha);
        QCOMPARE(p.accent, accent);
        if (style == VisualStyle::Obsidian) {
            COMPARE_COLOR(p.text, 1, 1, 1, 1);
            COMPARE_COLOR(p.muted, 0.7, 0.7, 0.7, 1);
        } else {
            // The label colours are passed on as given. The fixed set has a black label, so black
            // is expected even in the dark rows.
            QCOMPARE(p.text, systemColors.label);
            QCOMPARE(p.muted, systemColors.secondaryLabel);
        }
    }

    void defaultStyleUsesTheDesktopColours()
    {
        // Both appearances give the same result, because the style takes the given system colours
        // as they are and doesn't choose by the dark flag.
        for (const bool dark : {false, true}) {
            const Palette p = Palette::make(VisualStyle::DefaultStyle, accent, dark, systemColors);
            QCOMPARE(p.window, systemColors.windowBackground);
            QCOMPARE(p.panel, systemColors.controlBackground);
            QCOMPARE(p.sidebar, systemColors.controlBackground);
            COMPARE_COLOR(p.hover, 0, 0, 0, 0.16);
        }
    }

    void cleaner()
    {
        // All but the hover colour are the style's own values, taken neither from the accent nor
        // from the system colours.
        const Palette dark = Palette::make(VisualStyle::Cleaner, accent, true, systemColors);
        COMPARE_COLOR(dark.window, 0.2, 0.055, 0.39, 1);
        COMPARE_COLOR(dark.panel, 0.38, 0.17, 0.58, 1);
        COMPARE_COLOR(dark.sidebar, 0.14, 0.035, 0.31, 1);
        COMPARE_COLOR(dark.text, 1, 1, 1, 1);
        COMPARE_COLOR(dark.muted, 0.88, 0.8, 0.95, 1);
        COMPARE_COLOR(dark.hover, 0.4, 0.2, 1, 0.28);
        const Palette light = Palette::make(VisualStyle::Cleaner, accent, false, systemColors);
        COMPARE_COLOR(light.window, 0.91, 0.82, 0.98, 1);
        COMPARE_COLOR(light.panel, 0.985, 0.93, 1, 1);
        COMPARE_COLOR(light.sidebar, 0.8, 0.68, 0.94, 1);
        COMPARE_COLOR(light.text, 0.16, 0.06, 0.25, 1);
        COMPARE_COLOR(light.muted, 0.34, 0.2, 0.43, 1);
        // The same accent as in the dark look, but fainter: 0.18 where dark has 0.28.
        COMPARE_COLOR(light.hover, 0.4, 0.2, 1, 0.18);
    }

    void paneTints()
    {
        const Palette luminous = Palette::make(VisualStyle::Luminous, accent, true, systemColors);
        auto tint =
            PaneBackdropView::tintFor(PaneKind::Sidebar, luminous, 0.25, VisualStyle::Luminous);
        // Opacity is the rest of the transparency: 1 - 0.25 = 0.75.
        QCOMPARE(tint.opacity, 0.75);
        QCOMPARE(tint.stops.size(), 3);
        // The accent shows in the middle stop and the first is the plain sidebar grey. For red,
        // 0.4 × 0.1 + 0.105 × 0.9 = 0.1345.
        QCOMPARE(tint.stops[1].first, 0.55);
        // The accent blended towards the sidebar grey (0.105) by 0.9.
        COMPARE_COLOR(tint.stops[1].second, 0.1345, 0.1145, 0.1945, 1);
        COMPARE_COLOR(tint.stops[0].second, 0.105, 0.105, 0.105, 1);

        const Palette obsidian = Palette::make(VisualStyle::Obsidian, accent, true, systemColors);
        tint = PaneBackdropView::tintFor(PaneKind::Sidebar, obsidian, 0, VisualStyle::Obsidian);
        // This is the accent scaled by 0.16, as a blend towards black by 0.84 gives: 0.4 × 0.16 =
        // 0.064. The content pane below gets a fainter one, scaled by 0.1.
        COMPARE_COLOR(tint.stops[0].second, 0.064, 0.032, 0.16, 1);
        COMPARE_COLOR(tint.stops[1].second, 0.025, 0.025, 0.025, 1);
        tint = PaneBackdropView::tintFor(PaneKind::Content, obsidian, 0, VisualStyle::Obsidian);
        COMPARE_COLOR(tint.stops[0].second, 0.04, 0.02, 0.1, 1);

        const Palette cleaner = Palette::make(VisualStyle::Cleaner, accent, true, systemColors);
        tint = PaneBackdropView::tintFor(PaneKind::Toolbar, cleaner, 0, VisualStyle::Cleaner);
        // B = window (0.2, 0.055, 0.39); M = accent → B by 0.58; W = white → M by 0.86.
        const Rgba m{0.4 * 0.42 + 0.2 * 0.58, 0.2 * 0.42 + 0.055 * 0.58, 0.42 + 0.39 * 0.58, 1};
        // M comes to about (0.284, 0.116, 0.646): a blend by 0.58 keeps 0.42 of the accent and
        // takes 0.58 of the window colour.
        COMPARE_COLOR(tint.stops[1].second, m[0], m[1], m[2], 1);
        // White contributes 1 - 0.86 = 0.14 to each channel, so red is 0.14 + 0.86 × 0.284, about
        // 0.384.
        COMPARE_COLOR(tint.stops[0].second, 0.14 + 0.86 * m[0], 0.14 + 0.86 * m[1],
                      0.14 + 0.86 * m[2], 1);
        QCOMPARE(tint.start, QPointF(0.1, 0));
        tint = PaneBackdropView::tintFor(PaneKind::Sidebar, cleaner, 0, VisualStyle::Cleaner);
        QCOMPARE(tint.start, QPointF(0, 0));

        const Palette standard =
            Palette::make(VisualStyle::DefaultStyle, accent, false, systemColors);
        tint = PaneBackdropView::tintFor(PaneKind::Content, standard, 0, VisualStyle::DefaultStyle);
        // The default style has no gradient to speak of: it starts and ends in the same colour.
        QCOMPARE(tint.stops.first().second, tint.stops.last().second);
    }

    void hiddenPanes_data()
    {
        QTest::addColumn<VisualStyle>("style");
        QTest::addColumn<double>("transparency");
        for (const VisualStyle style : allCases<VisualStyle>())
            QTest::addRow("%s, transparency 1", qPrintable(rawValue(style))) << style << 1.0;
        // Transparency 0 would mean full opacity by the usual rule, but this style leaves its
        // panes out at any setting tested here.
        QTest::newRow("overlay, opaque") << VisualStyle::Overlay << 0.0;
    }
    void hiddenPanes()
    {
        QFETCH(VisualStyle, style);
        QFETCH(double, transparency);
        const Palette p = Palette::make(style, accent, true, systemColors);
        for (const PaneKind kind : {PaneKind::Toolbar, PaneKind::Sidebar, PaneKind::Content}) {
            PaneBackdropView view;
            // A new widget counts as hidden, so it is shown first; the check below then proves
            // that apply() hid it.
            view.show();
            view.apply(kind, p, transparency, style);
            QCOMPARE(view.tint().opacity, 0.0);
            QVERIFY(view.isHidden());
        }
    }

    void overlayGradient()
    {
        // A transparency of 0.25 gives each stop checked the alpha 0.75. The first colour works
        // out at about (0.184, 0.11, 0.395).
        const QGradientStops dark = FullScreenOverlayView::gradientStops(accent, 0.25, true);
        QCOMPARE(dark.size(), 3);
        QCOMPARE(dark[1].first, 0.52);
        // The accent blended towards (0.1, 0.075, 0.16) by 0.72, at the opacity 0.75.
        COMPARE_COLOR(dark[0].second, 0.4 * 0.28 + 0.1 * 0.72, 0.2 * 0.28 + 0.075 * 0.72,
                      0.28 + 0.16 * 0.72, 0.75);
        COMPARE_COLOR(dark[2].second, 0.045, 0.035, 0.075, 0.75);
        // A transparency below 0 is taken as 0, so the stop is fully opaque instead of getting an
        // alpha of 4.
        const QGradientStops light = FullScreenOverlayView::gradientStops(accent, -3, false);
        COMPARE_COLOR(light[1].second, 0.93, 0.89, 0.97, 1);
        // At transparency 1 the stops remain, but each has the alpha 0.
        const QGradientStops invisible = FullScreenOverlayView::gradientStops(accent, 1, false);
        for (const QGradientStop &stop : invisible)
            QCOMPARE(stop.second.alphaF(), 0.0f);
    }

    void iconTint_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("customColor");
        QTest::addColumn<QColor>("expected");
        const QColor blue = Palette::systemBlue();
        QTest::newRow("folder is blue") << u"folder"_s << QString() << blue;
        QTest::newRow("folder with an unreadable colour is blue")
            << u"folder"_s << u"blue"_s << blue;
        QTest::newRow("folder with a custom colour")
            << u"folder"_s << u"#FF0000"_s << QColor(Qt::red);
        QTest::newRow("e-mail is purple") << u"email"_s << QString() << Palette::systemPurple();
        QTest::newRow("website takes the accent") << u"web"_s << QString() << accent;
        // Five digits aren't a colour QColor can read, so the link falls back to the accent as if
        // none were set.
        QTest::newRow("app link takes the accent") << u"app"_s << u"#12345"_s << accent;
    }
    void iconTint()
    {
        QFETCH(QString, kind);
        QFETCH(QString, customColor);
        QFETCH(QColor, expected);
        // The raw value is dereferenced unchecked, so the "kind" column may only hold texts that
        // VantleKind knows.
        Vantle vantle{.id = QUuid::createUuid(), .kind = *VantleKind::fromRawValue(kind)};
        // Rows without a colour leave the field unset instead of giving it an empty text.
        if (!customColor.isEmpty())
            vantle.customSymbolColor = customColor;
        const Palette p = Palette::make(VisualStyle::Luminous, accent, false, systemColors);
        // Compared as 8-bit values, so two QColors that hold the same colour at different
        // precision still match.
        QCOMPARE(VantleTilePainter::tint(vantle, p).rgba(), expected.rgba());
    }

    void toolTip()
    {
        const Vantle web{.id = QUuid::createUuid(),
                         .name = u"Docs"_s,
                         .target = u"https://doc.qt.io/"_s,
                         .kind = VantleKind::Web};
        // The tip gives the kind and the target; the name "Docs" is left out.
        QCOMPARE(VantleTilePainter::toolTip(web), u"Website · https://doc.qt.io/"_s);
    }

    // Chosen explicitly, Light and Dark still draw a disabled control as
    // one, and the square of a check box stands out from the window.
    void controlsReadInEveryLook_data()
    {
        QTest::addColumn<AppearanceChoice>("choice");
        QTest::newRow("light") << AppearanceChoice::Light;
        QTest::newRow("dark") << AppearanceChoice::Dark;
    }
    void controlsReadInEveryLook()
    {
        QFETCH(AppearanceChoice, choice);
        Appearance::apply(choice);
        // A failed check returns from the function early, so the guard is what keeps this choice
        // from leaking into the next row.
        const auto restore = qScopeGuard([] { Appearance::apply(AppearanceChoice::System); });
        // Read after apply(), since the colours below must be those of the chosen look.
        const QPalette palette = QGuiApplication::palette();
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QColor active = palette.color(QPalette::Active, role);
            const QColor disabled = palette.color(QPalette::Disabled, role);
            // A contrast of 1 means no difference at all, so this asks for disabled text that is
            // clearly told apart from active text.
            QVERIFY2(ContrastStyle::contrast(active, disabled) > 1.8, qPrintable(disabled.name()));
        }

        QWidget window;
        window.setAutoFillBackground(true);
        auto *box = new QCheckBox(u"Show type filters"_s, &window);
        box->move(10, 10);
        box->adjustSize();
        window.resize(box->width() + 20, box->height() + 20);
        // grab() paints the window into a picture without it having to be shown.
        const QImage shot = window.grab().toImage();
        QStyleOptionButton option;
        option.initFrom(box);
        // The style gives the square in the check box's own coordinates. The picture is of the
        // window, so the rectangle is moved by the same (10, 10) as the box.
        const QRect square = box->style()
                                 ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                 .translated(10, 10);
        const QColor background = palette.color(QPalette::Window);
        // The darkest or lightest pixel of the square's left edge, against the window.
        double best = 1;
        // One strong pixel is enough, so an edge with rounded or softened corners still passes;
        // best starts at 1, the contrast of a colour with itself.
        for (int y = square.top(); y <= square.bottom(); ++y)
            best = std::max(best,
                            ContrastStyle::contrast(shot.pixelColor(square.left(), y), background));
        QVERIFY2(best >= 3, qPrintable(QString::number(best)));
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
