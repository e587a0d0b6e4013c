/*
 * Checks that icon names and stored icon codes lead to glyphs the installed fonts really draw, and
 * that the icon tables, the picker search, the brand logos and the category icons give the
 * expected entries. The main method is to reach a glyph by two paths, once through the code point
 * from the tables and once by shaping the icon's name as text, which the font turns into a single
 * glyph through a ligature. Both paths must end at the same glyph index. This needs a running
 * QGuiApplication, which the fixture creates before the first test.
 */
#include "core/icons/app_icons.h"
#include "core/icons/icon_search.h"
#include "core/icons/icon_table.h"
#include "core/l10n/qstring_printer.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace brixo {
namespace {

class IconsTest : public testing::Test {
protected:
    // QGuiApplication keeps references to argc and argv, so they are static and live as long as it
    // does. The application is static as well, because the fonts are needed by the whole suite.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "icons_test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }

    // Shaping and raw lookup both start from this font, because glyph indexes can be compared only
    // within one font.
    static QFont iconFont(const QString& family = iconFontFamily()) {
        QFont font(family);
        font.setPixelSize(24);
        return font;
    }

    // The glyph the font draws for the icon's name through its ligatures.
    static quint32 ligatureGlyph(const QString& name, const QString& family = iconFontFamily()) {
        QTextLayout layout(name, iconFont(family));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        // A name the font has no ligature for is drawn letter by letter, so "home" would give four
        // glyphs instead of one. That case returns 0, the index fonts use for a missing glyph.
        if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
            return 0;
        return runs.first().glyphIndexes().first();
    }

    // The glyph a screen's icon name gives is the one the font draws for drawnAs.
    static void expectNamedDrawnAs(const char* name, const char* drawnAs) {
        SCOPED_TRACE(name);
        const auto glyph = namedIcon(QString::fromLatin1(name));
        // A failed ASSERT leaves only this helper, so a caller's loop goes on to the next name.
        ASSERT_TRUE(glyph);
        const auto indexes = QRawFont::fromFont(iconFont()).glyphIndexesForString(glyph->text());
        ASSERT_EQ(indexes.size(), 1);
        // Needed besides the comparison below: 0 means a missing glyph here and a failed ligature
        // in ligatureGlyph, so two failures would count as equal.
        EXPECT_NE(indexes.first(), 0u);
        EXPECT_EQ(indexes.first(), ligatureGlyph(QString::fromLatin1(drawnAs)));
    }

    // A real glyph of the installed font at the code point, and the one the font's own name gives.
    static void expectDrawn(qint64 code) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
        // The stored code need not be the code point that is drawn. The lookup returns a glyph
        // with a code point and a name of its own, and those two are compared with the font.
        const auto glyph = iconGlyph(code);
        ASSERT_TRUE(glyph);
        const auto raw = QRawFont::fromFont(iconFont());
        ASSERT_TRUE(raw.supportsCharacter(uint(glyph->codePoint)));
        const auto indexes = raw.glyphIndexesForString(glyph->text());
        ASSERT_EQ(indexes.size(), 1);
        EXPECT_NE(indexes.first(), 0u);
        EXPECT_EQ(indexes.first(), ligatureGlyph(glyph->name)) << glyph->name.toStdString();
    }
};

// QFontInfo reports the font actually matched. If the icon font were not installed, Qt would
// quietly pick another family, and the glyph checks would be made against the wrong font.
TEST_F(IconsTest, TheInstalledFontIsTheIconFont) {
    EXPECT_EQ(QFontInfo(iconFont()).family(), iconFontFamily());
}

TEST_F(IconsTest, StoredDefaultsDrawTheirGlyphs) {
    // Codes are written in decimal or hex, and 62124 and 0xF2AC are the same number. Different
    // codes may share a glyph, as 58825 and 59209 do for "payment". 984391 and 984740 lie above
    // 0xFFFF, so a code must not be cut to 16 bits.
    const struct {
        qint64 code;
        const char* glyph;
    } defaults[] = {
        {62124, "place"},
        {0xF2AC, "place"},
        {62054, "payments"},
        {61327, "credit_card"},
        {60978, "account_balance"},
        {58825, "payment"},
        {59209, "payment"},
        {61578, "payments"},
        {984391, "percent"},
        {0xF2EF, "receipt_long"},
        {61705, "home"},
        {61149, "bolt"},
        {61748, "inventory_2"},
        {61190, "build"},
        {61223, "campaign"},
        {61838, "local_shipping"},
        {61358, "content_paste"},
        {62329, "shield"},
        {61282, "subscriptions"},
        {61371, "devices"},
        {62268, "school"},
        {61574, "flight"},
        {984740, "celebration"},
        {61239, "category"},
    };
    for (const auto& d : defaults) {
        expectDrawn(d.code);
        EXPECT_EQ(iconGlyph(d.code)->name, QString::fromLatin1(d.glyph));
    }
}

TEST_F(IconsTest, EveryCodeOfTheTableDrawsARealGlyph) {
    for (const qint64 code : knownIconCodes())
        expectDrawn(code);
    for (const auto& entry : appIcons())
        EXPECT_TRUE(iconGlyph(entry.icon)) << entry.name.toStdString();
    // Negative numbers belong to the payment brands, where -1 is paypal, so they must not give a
    // glyph.
    EXPECT_FALSE(iconGlyph(-1));
    EXPECT_FALSE(iconGlyph(1));
    const auto help = helpOutlineIcon();
    EXPECT_TRUE(QRawFont::fromFont(iconFont()).supportsCharacter(uint(help.codePoint)));
    EXPECT_EQ(QRawFont::fromFont(iconFont()).glyphIndexesForString(help.text()).first(),
              ligatureGlyph(help.name));
}

// The destinations, the bars' controls and the user menu: outlined, and filled where a selection shows.
TEST_F(IconsTest, TheShellsNamedIconsDrawTheirGlyphs) {
    const struct {
        const char* name;
        bool filledToo;
    } icons[] = {{"dashboard", true},
                 {"point_of_sale", true},
                 {"receipt_long", true},
                 {"warehouse", true},
                 {"admin_panel_settings", true},
                 {"assessment", true},
                 {"settings", true},
                 {"menu", false},
                 {"lock", false},
                 {"lock_open", false},
                 {"person_outline", false},
                 {"menu_book", false},
                 {"logout", false},
                 {"arrow_drop_down", false}};
    for (const auto& icon : icons) {
        const QString name = QString::fromLatin1(icon.name);
        SCOPED_TRACE(icon.name);
        // An unknown icon becomes an empty IconGlyph, whose name then fails the first check in the
        // loop, so no empty optional is dereferenced.
        std::vector<IconGlyph> glyphs{namedIcon(name).value_or(IconGlyph{})};
        if (icon.filledToo)
            glyphs.push_back(filledIcon(name).value_or(IconGlyph{}));
        for (const IconGlyph& glyph : glyphs) {
            ASSERT_EQ(glyph.name, name);
            // The glyph names its own font, so the filled variant is looked up and shaped in the
            // filled font. Comparing the families first catches a substitute font.
            EXPECT_EQ(QFontInfo(iconFont(glyph.fontFamily)).family(), glyph.fontFamily);
            const auto indexes =
                QRawFont::fromFont(iconFont(glyph.fontFamily)).glyphIndexesForString(glyph.text());
            ASSERT_EQ(indexes.size(), 1);
            EXPECT_NE(indexes.first(), 0u) << glyph.fontFamily.toStdString();
            EXPECT_EQ(indexes.first(), ligatureGlyph(name, glyph.fontFamily))
                << glyph.fontFamily.toStdString();
        }
    }
    // If both names led to one family, the filled checks above would only repeat the outlined
    // ones.
    EXPECT_NE(filledIconFontFamily(), iconFontFamily());
}

// The icons the dashboard and the recommendations name: each draws the glyph its name gives, info_outline
// the outlined font's info, which is drawn outlined already.
TEST_F(IconsTest, TheReportScreensNamedIconsDrawTheirGlyphs) {
    const struct {
        const char* name;
        const char* drawnAs;
    } icons[] = {{"fit_screen", "fit_screen"},       {"trending_flat", "trending_flat"},
                 {"money_off", "money_off"},         {"people_outline", "people_outline"},
                 {"person_off", "person_off"},       {"info_outline", "info"},
                 {"zoom_out_map", "zoom_out_map"},   {"warning_amber", "warning_amber"},
                 {"inventory_2", "inventory_2"},     {"restaurant", "restaurant"},
                 {"point_of_sale", "point_of_sale"}, {"payment", "payment"},
                 {"trending_up", "trending_up"},     {"priority_high", "priority_high"},
                 {"broken_image", "broken_image"}};
    for (const auto& icon : icons)
        expectNamedDrawnAs(icon.name, icon.drawnAs);
}

// The movement badge's arrows, the data sets' comandas and the purchase notes: glyphs of their own names.
TEST_F(IconsTest, TheInventoryAndDataScreensNamedIconsDrawTheirGlyphs) {
    for (const char* name : {"south_west", "north_east", "list_alt", "notes", "money_off"})
        expectNamedDrawnAs(name, name);
}

TEST_F(IconsTest, CatalogueAnchors) {
    // Positions count from 1, so position 247 is index 246. Two names occur twice: "nfc" at 378
    // and 628 with the same code, "reconocimiento" at 247 and 569 with different ones.
    // LookupAndDeduplication relies on this difference.
    const struct {
        int position;
        const char* name;
        qint64 code;
    } anchors[] = {{1, "lugar", 0xF2AC},     {2, "restaurante", 0xF316},
                   {3, "bar", 0xF174},       {4, "cafe", 0xF175},
                   {5, "parrilla", 0xF248},  {6, "cocina", 0xF149},
                   {7, "helado", 0xF11D},    {8, "panaderia", 0xEEB9},
                   {9, "pizza", 0xF188},     {10, "almuerzo", 0xF1A8},
                   {11, "cena", 0xEFBF},     {12, "ramen", 0xF2E9},
                   {13, "desayuno", 0xEEF3}, {14, "comida_rapida", 0xF049},
                   {15, "licor", 0xF16B},    {16, "vino", 0xF4D2},
                   {17, "pastel", 0xEF0F},   {247, "reconocimiento", 0xF041},
                   {378, "nfc", 0xF211},     {569, "reconocimiento", 0xF47C},
                   {628, "nfc", 0xF211}};
    const auto& icons = appIcons();
    // This must end the test on a mismatch, since the anchors below index up to position 628.
    ASSERT_EQ(icons.size(), 636);
    for (const auto& a : anchors) {
        EXPECT_EQ(icons[a.position - 1].name, QString::fromUtf8(a.name)) << a.position;
        EXPECT_EQ(icons[a.position - 1].icon, a.code) << a.position;
    }
}

TEST_F(IconsTest, LookupAndDeduplication) {
    // No code, a negative one and an unknown one all fall back to 0xF2AC, the table's first entry.
    EXPECT_EQ(iconByCodePoint(std::nullopt), 0xF2AC);
    EXPECT_EQ(iconByCodePoint(-3), 0xF2AC);
    EXPECT_EQ(iconByCodePoint(123), 0xF2AC);
    EXPECT_EQ(iconByCodePoint(0xF316), 0xF316);
    const auto kept = deduplicatedIconEntries();
    const auto count = [&kept](const char* name) {
        return std::count_if(kept.begin(), kept.end(),
                             [name](const IconEntry& e) { return e.name == QString::fromUtf8(name); });
    };
    // Duplicates are judged by code, not by name: the two "nfc" entries share 0xF211 and shrink to
    // one, while both "reconocimiento" entries stay. The set of codes below confirms that no code
    // is left twice.
    EXPECT_EQ(count("nfc"), 1);
    EXPECT_EQ(count("reconocimiento"), 2);
    QSet<qint64> codes;
    for (const auto& entry : kept)
        codes.insert(entry.icon);
    EXPECT_EQ(codes.size(), kept.size());
}

TEST_F(IconsTest, PickerSearch) {
    // An empty query returns the full list.
    EXPECT_EQ(filteredBrandIcons({}).size(), 20);
    EXPECT_EQ(filteredMaterialIcons({}).size(), deduplicatedIconEntries().size());
    // Case is ignored here but accents count, unlike in TextNormalizer, so "nino" finds nothing
    // and "NIÑO" does.
    EXPECT_TRUE(filteredMaterialIcons(QStringLiteral("nino")).isEmpty()) << "accents are not folded";
    EXPECT_FALSE(filteredMaterialIcons(QStringLiteral("NIÑO")).isEmpty());
    const auto cards = filteredBrandIcons(QStringLiteral("card"));
    EXPECT_EQ(cards.size(), 6);
    // Neither brand has "nfc" in its name, so the brand search must look at more than the name.
    QStringList nfcBrands;
    for (const auto& brand : filteredBrandIcons(QStringLiteral("nfc")))
        nfcBrands.append(brand.name);
    EXPECT_EQ(nfcBrands, (QStringList{"apple_pay", "google_pay"}));
    // The table lists "nfc" twice, and one result shows that the search runs on the deduplicated
    // entries.
    const auto nfc = filteredMaterialIcons(QStringLiteral("nfc"));
    ASSERT_EQ(nfc.size(), 1);
    EXPECT_EQ(nfc.first().icon, 0xF211);
}

TEST_F(IconsTest, BrandsAndTheirLogos) {
    EXPECT_EQ(paymentBrandById(-1)->name, QStringLiteral("paypal"));
    EXPECT_EQ(paymentBrandById(-24)->name, QStringLiteral("binance"));
    // The brand ids have gaps: the 24 numbers from -1 to -24 less these four leave 20, the count
    // PickerSearch expects. Zero and positive numbers are not brands.
    for (const qint64 unused : {-14, -18, -19, -23, 0, 5})
        EXPECT_FALSE(paymentBrandById(unused)) << unused;
    for (const auto& brand : paymentBrandIcons()) {
        const QString resource = QStringLiteral(":/") + brand.assetPath();
        // The ":/" prefix reads from the resources built into the program, so a logo left out of
        // them fails here, before the renderer tries to parse it.
        ASSERT_TRUE(QFile::exists(resource)) << resource.toStdString();
        EXPECT_TRUE(QSvgRenderer(resource).isValid()) << resource.toStdString();
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/icons/brixo_logo.png")));
}

TEST_F(IconsTest, ProductCategoryIconAndColourByName) {
    // Names are recognised in Spanish and English. "Breakfast" contains "fast" but must not get
    // the icon of "Fast food". Icon and colour are chosen separately: "Menú infantil" has an icon
    // of its own but the same colour as the empty name. Colours are written as alpha, red, green,
    // blue, with FF for opaque.
    const struct {
        const char* name;
        const char* glyph;
        quint32 color;
    } cases[] = {
        {"Bebidas calientes", "local_drink", 0xFF0288D1},
        {"Jugos y juices", "icecream", 0xFF7B1FA2},
        {"Empanadas", "bakery_dining", 0xFFEF6C00},
        {"Breakfast", "free_breakfast", 0xFFF57F17},
        {"", "sell", 0xFF1976D2},
        {"Otros", "category", 0xFF9E9E9E},
        {"Fast food", "fastfood", 0xFFE64A19},
        {"Opciones veganas", "spa", 0xFF388E3C},
        {"Café de olla", "coffee", 0xFF795548},
        {"Menú infantil", "child_care", 0xFF1976D2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto code = productCategoryIconForName(QString::fromUtf8(c.name));
        ASSERT_TRUE(iconGlyph(code));
        EXPECT_EQ(iconGlyph(code)->name, QString::fromLatin1(c.glyph));
        EXPECT_EQ(productCategoryColorForName(QString::fromUtf8(c.name)), c.color);
    }
}

} // namespace
} // namespace brixo
