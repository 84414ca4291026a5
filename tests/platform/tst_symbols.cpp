/*
 * Checks that symbol names resolve to glyphs the installed icon font really holds, and that each
 * font style resolves to a suitable font. The table is compared with two outside sources, the font
 * file itself and the font package's list of names, and then with the names the program asks for.
 * Two helpers draw a symbol into a small image and count its visible pixels, so lookups are also
 * tested by what reaches the screen. The results depend on the fonts installed on the machine.
 */
#include "Catalogue.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"
#include "symbols/SymbolTable.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Read at run time by codepointsMatchThePackagesNames, which fails when the file cannot be opened.
const QString scssCodepoints = QStringLiteral(
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

// Counts pixels whose alpha is above 64 of 255, so faint antialiased edges do not pass for a drawn
// glyph. Colour plays no part, and an image without pixels gives 0.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return count;
}

QImage render(const QString& name)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill the pixel counts and the
    // comparisons between two renders would depend on leftover data.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolFont::draw(painter, QRectF(0, 0, 32, 32), name, Qt::black, 24);
    // Painting has to end before the image is handed to the caller, or the painter would still be
    // active on it at the return.
    painter.end();
    return image;
}
} // namespace

// QTest runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot of the same name without the suffix.
class TestSymbols final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontIsInstalledAndLoads()
    {
        QVERIFY2(!SymbolFont::fontPath().isEmpty(), "Material Icons font file not found");
        QCOMPARE(SymbolFont::family(), QStringLiteral("Material Icons"));
    }

    // QRawFont reads the one font file and does no font merging, so a glyph missing there cannot
    // be supplied by another installed font.
    void everyEntryIsARealGlyphOfTheFont()
    {
        const QRawFont raw(SymbolFont::fontPath(), 24);
        QVERIFY(raw.isValid());
        for (const SymbolTable::Entry& e : SymbolTable::entries())
            QVERIFY2(raw.supportsCharacter(e.codepoint), e.name);
        QVERIFY(raw.supportsCharacter(SymbolTable::neutralCodepoint()));
    }

    void codepointsMatchThePackagesNames()
    {
        // The package lists every glyph name with its code point; the table must agree, so a
        // symbol draws the glyph its Material name promises.
        QFile file(scssCodepoints);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<QString, uint> byName;
        // Captures a quoted lower-case name and the bare hex digits after the colon: "home": e88a
        // gives home and e88a.
        const QRegularExpression line(QStringLiteral("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)"));
        auto it = line.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) {
            const auto m = it.next();
            // The digits carry no 0x prefix, so base 16 is given explicitly: e88a becomes 59530.
            byName.insert(m.captured(1), m.captured(2).toUInt(nullptr, 16));
        }
        // Fails early if the pattern no longer fits the file's layout, instead of blaming the
        // first table entry for a name that was never parsed.
        QVERIFY(byName.size() > 1000);
        for (const SymbolTable::Entry& e : SymbolTable::entries()) {
            const QString material = QString::fromLatin1(e.materialName);
            // Tested before the value is read, because QHash::value returns 0 for an absent key
            // and the failure would then not say which name is missing.
            QVERIFY2(byName.contains(material), e.materialName);
            QCOMPARE(byName.value(material), uint(e.codepoint));
        }
        // The neutral glyph has an accessor of its own, so the loop over the entries does not
        // vouch for it.
        QCOMPARE(byName.value(QStringLiteral("crop_square")), uint(SymbolTable::neutralCodepoint()));
    }

    void namesAreUnique()
    {
        // Holds the names met so far; the second entry with the same name fails and is named in
        // the message.
        QSet<QString> seen;
        for (const SymbolTable::Entry& e : SymbolTable::entries()) {
            const QString name = QString::fromLatin1(e.name);
            QVERIFY2(!seen.contains(name), e.name);
            seen.insert(name);
        }
    }

    void catalogueSymbolsAreMapped()
    {
        // The cast relies on the kinds being numbered from 0 to widgetKindCount - 1 without holes.
        for (int k = 0; k < widgetKindCount; ++k) {
            const QString symbol = Catalogue::kindSymbol(static_cast<WidgetKind>(k));
            // Asks codepoint() and not glyphOrNeutral(), which answers unknown names too and would
            // hide a missing mapping.
            QVERIFY2(SymbolTable::codepoint(symbol).has_value(), qPrintable(symbol));
        }
        for (const WidgetPreset& preset : Catalogue::presets())
            QVERIFY2(SymbolTable::codepoint(preset.symbol).has_value(), qPrintable(preset.symbol));
    }

    // Keeps by hand the names used outside the kinds and presets checked above. A new symbol used
    // elsewhere has to be added here to be tested.
    void otherNamesAreMapped_data()
    {
        QTest::addColumn<QString>("name");
        const char* names[] = {
            // chrome: overlay buttons and grips
            "slider.horizontal.3", "plus.square.on.square", "xmark",
            "arrow.up.left.and.arrow.down.right", "arrow.down.right",
            // status menu, popover, Studio
            "checkmark", "rectangle.and.pencil.and.ellipsis", "eye", "eye.slash",
            "rectangle.3.group", "wand.and.stars", "power", "plus", "hand.wave.fill",
            "square.grid.3x2.fill", "macwindow.on.rectangle", "paintpalette.fill",
            "rectangle.stack.fill", "hand.raised.fill", "gearshape.fill", "tray.full.fill",
            "hand.draw.fill", "leaf.fill", "square.dashed", "cursorarrow.click.2",
            "arrow.right.doc.on.clipboard", "minus.circle", "text.alignleft",
            "text.aligncenter", "text.alignright",
            // profiles
            "house.fill", "briefcase.fill", "gamecontroller.fill", "moon.fill",
            "paintbrush.fill", "graduationcap.fill", "music.note", "sparkles",
            "sparkles.rectangle.stack",
            // zones
            "tray.2.fill", "folder.fill", "pin.fill", "tag.fill",
            "line.3.horizontal.decrease.circle.fill", "magnifyingglass", "xmark.circle.fill",
            "ellipsis", "chevron.up", "chevron.down", "square.grid.2x2", "pin", "tag",
            "tray.and.arrow.down", "list.bullet",
            // weather codes
            "sun.max.fill", "moon.stars.fill", "cloud.sun.fill", "cloud.moon.fill", "cloud.fill",
            "cloud.fog.fill", "cloud.drizzle.fill", "cloud.rain.fill", "cloud.snow.fill",
            "cloud.bolt.rain.fill",
            // widgets
            "globe", "play.fill", "pause.fill", "timer", "link", "waveform", "speaker.fill",
            "speaker.wave.3.fill", "quote.opening", "powerplug.fill", "bolt.fill", "network",
            "arrow.down.circle.fill", "arrow.up.circle.fill", "arrow.down", "arrow.up", "cpu",
            "exclamationmark.icloud", "photo.on.rectangle.angled", "wifi.slash",
            "exclamationmark.shield.fill", "bitcoinsign.circle.fill", "checklist.checked",
            "circle", "forward.fill", "backward.fill",
            // file kinds
            "photo", "camera.viewfinder", "doc.richtext", "doc.text", "tablecells",
            "play.rectangle", "archivebox", "shippingbox",
            "chevron.left.forwardslash.chevron.right", "film", "app.badge", "folder"};
        // One row per name, so a missing mapping is reported under its own name and the remaining
        // names still run.
        for (const char* name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void otherNamesAreMapped()
    {
        QFETCH(QString, name);
        QVERIFY(SymbolTable::codepoint(name).has_value());
    }

    void unknownNamesDrawTheNeutralGlyph_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("no.such.symbol");
        // Lookup is case-sensitive: clock.fill has a glyph of its own, this spelling has none.
        QTest::newRow("case differs") << QStringLiteral("Clock.Fill");
    }

    void unknownNamesDrawTheNeutralGlyph()
    {
        QFETCH(QString, name);
        QVERIFY(!SymbolTable::codepoint(name).has_value());
        QCOMPARE(SymbolTable::glyphOrNeutral(name), SymbolTable::neutralCodepoint());
        const QImage unknown = render(name);
        // More than 20 of the 1024 pixels must be visible. Two blank images would also compare
        // equal below, so the equality alone proves nothing.
        QVERIFY(inkedPixels(unknown) > 20);
        QCOMPARE(unknown, render(QStringLiteral("__neutral__")));
        // Guards against every name drawing the same glyph, which would satisfy the comparison
        // above.
        QVERIFY(unknown != render(QStringLiteral("clock.fill")));
    }

    void knownNamesDrawDistinctGlyphs()
    {
        const QImage clock = render(QStringLiteral("clock.fill"));
        const QImage calendar = render(QStringLiteral("calendar"));
        QVERIFY(inkedPixels(clock) > 20);
        QVERIFY(inkedPixels(calendar) > 20);
        QVERIFY(clock != calendar);
    }

    void fontDesigns()
    {
        const QFont system = FontDesign::font(FontStyle::system, 13);
        QCOMPARE(system.families(), QGuiApplication::font().families());
        // QFontInfo describes the font actually matched, not the one requested. The size of 13 is
        // checked in pixels, so that is the unit font() takes.
        QCOMPARE(QFontInfo(system).pixelSize(), 13);

        const QFont rounded = FontDesign::font(FontStyle::rounded, 13, QFont::Bold);
        QCOMPARE(rounded.weight(), QFont::Bold);
        const QString roundedFamily = FontDesign::roundedFamily();
        // A rounded family is optional. An empty name means none is available, and the
        // application's own families must then be used.
        if (roundedFamily.isEmpty())
            QCOMPARE(rounded.families(), QGuiApplication::font().families());
        else {
            QVERIFY(FontDesign::roundedCandidates().contains(roundedFamily));
            // Makes sure the family is really matched and not silently replaced by a substitute.
            QCOMPARE(QFontInfo(rounded).family(), roundedFamily);
        }

        const QFont mono = FontDesign::font(FontStyle::mono, 13);
        QVERIFY(QFontInfo(mono).fixedPitch());
        // Holds only where the application's default font is proportional.
        QVERIFY(!QFontInfo(system).fixedPitch());

        const QFont serif = FontDesign::font(FontStyle::serif, 13);
        // Needs a serif font on the machine that differs from both the default and the fixed-pitch
        // one; a fallback to either fails here.
        QVERIFY(QFontInfo(serif).family() != QFontInfo(system).family());
        QVERIFY(QFontInfo(serif).family() != QFontInfo(mono).family());

        // The design keeps the size and weight of the font it is applied to.
        QFont base;
        // The half point would reveal rounding to whole points. As pointSizeF() returns -1 for a
        // font sized in pixels, the comparison below also shows that the unit is kept.
        base.setPointSizeF(15.5);
        base.setWeight(QFont::DemiBold);
        const QFont applied = FontDesign::apply(FontStyle::mono, base);
        QCOMPARE(applied.pointSizeF(), base.pointSizeF());
        QCOMPARE(applied.weight(), QFont::DemiBold);
    }
};

// Starts a GUI application, which font matching and drawing text with QPainter require.
QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
