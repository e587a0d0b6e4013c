#include "core/icons/icon_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace brixo {
namespace {

struct GlyphRow {
    qint64 code;
    char32_t glyph;
    const char16_t* name;
};

// Stored codes are the code points the data was written with (the defaults of the tables and the icon
// catalogue); each names one glyph of the outlined font, whose own code point may differ. Codes where
// the font's code point would clash with a stored default moved to plane 16, keeping their low bits.
constexpr GlyphRow rows[] = {
#include "core/icons/icon_codes.inc"
};

// Glyphs the screens name that no stored code uses.
constexpr GlyphRow namedRows[] = {
    {-1, 0xE8FD, u"help_outline"},
    {-1, 0xE5CD, u"close"},
    {-1, 0xE8F4, u"visibility"},
    {-1, 0xE8F5, u"visibility_off"},
    {-1, 0xE15D, u"remove_circle_outline"},
    {-1, 0xE148, u"add_circle_outline"},
    {-1, 0xE88E, u"info"},
    {-1, 0xE001, u"error_outline"},
    {-1, 0xE5D5, u"refresh"},
    {-1, 0xE145, u"add"},
    {-1, 0xE14D, u"content_copy"},
    {-1, 0xE916, u"date_range"},
    {-1, 0xE14C, u"clear"},
    {-1, 0xF090, u"download"},
    {-1, 0xE265, u"table_chart"},
    {-1, 0xE415, u"picture_as_pdf"},
    {-1, 0xE5D8, u"arrow_upward"},
    {-1, 0xE5DB, u"arrow_downward"},
    {-1, 0xE8B6, u"search"},
    {-1, 0xE40A, u"palette"},
    {-1, 0xE5CA, u"check"},
    {-1, 0xE43E, u"add_photo_alternate"},
    {-1, 0xE3AD, u"broken_image"},
    {-1, 0xE838, u"star"},
    {-1, 0xE156, u"inbox"},
    {-1, 0xE3F4, u"image"},
    {-1, 0xE5CB, u"chevron_left"},
    {-1, 0xE5CC, u"chevron_right"},
    {-1, 0xE5CF, u"expand_more"},
    {-1, 0xE5CE, u"expand_less"},
    {-1, 0xE8D5, u"swap_vert"},
    {-1, 0xE860, u"assignment_return"},
    // The diagonal arrows of stock movements: south-west (in) and north-east (out).
    {-1, 0xF1E5, u"south_west"},
    {-1, 0xF1E1, u"north_east"},
    {-1, 0xE8AC, u"power_settings_new"},
    {-1, 0xF116, u"image_not_supported"},
    {-1, 0xE898, u"lock_open"},
    {-1, 0xE5C5, u"arrow_drop_down"},
    // Menus, detail rows and date fields of the management screens.
    {-1, 0xE5D4, u"more_vert"},
    // The returns: the other reason's badge and the way to a return's sale.
    {-1, 0xE5D3, u"more_horiz"},
    {-1, 0xE89E, u"open_in_new"},
    {-1, 0xE9EF, u"tag"},
    {-1, 0xE9F6, u"toggle_on"},
    {-1, 0xE1A2, u"pause_circle"},
    {-1, 0xE935, u"calendar_today"},
    {-1, 0xE615, u"event_busy"},
    {-1, 0xE92E, u"delete_outline"},
    // The administrator tools' factory reset.
    {-1, 0xE92B, u"delete_forever"},
    // The payment method cards' drag handle.
    {-1, 0xE945, u"drag_indicator"},
    // The catalogue searches' fixed navigator entries and their empty result.
    {-1, 0xE5C3, u"apps"},
    {-1, 0xE9B6, u"label_off"},
    {-1, 0xEA76, u"search_off"},
    // The expenses' total and their data set.
    {-1, 0xE25C, u"money_off"},
    // The comandas' data set.
    {-1, 0xE0EE, u"list_alt"},
    // The purchase form's notes.
    {-1, 0xE26C, u"notes"},
    // The cart sheet's way back to the catalogue.
    {-1, 0xE5C4, u"arrow_back"},
    // The audit action badges.
    {-1, 0xE147, u"add_circle"},
    {-1, 0xEF57, u"lock_clock"},
    {-1, 0xE2C4, u"file_download"},
    // The dashboard charts' fit button.
    {-1, 0xEA10, u"fit_screen"},
    // The finance report's revenue, cost and profit chart.
    {-1, 0xE915, u"compare_arrows"},
    // The recommendation cards and their information section.
    {-1, 0xE8E4, u"trending_flat"},
    {-1, 0xE7FC, u"people_outline"},
    {-1, 0xE510, u"person_off"},
    // The sales report's weekday chart.
    {-1, 0xEFE8, u"calendar_view_week"},
    // The outlined font's info is the outlined drawing; it has no glyph of this name.
    {-1, 0xE88E, u"info_outline"},
    // Module sections with no stored code of their own.
    {-1, 0xEB7B, u"event_repeat"},
    {-1, 0xEC09, u"work_history"},
    // The general settings' address and update rows.
    {-1, 0xE0C8, u"location_on"},
    {-1, 0xE863, u"autorenew"},
    {-1, 0xF091, u"download_done"},
};

IconGlyph glyphOf(const GlyphRow& row) {
    return {iconFontFamily(), row.glyph, QString::fromUtf16(row.name)};
}

} // namespace

QString iconFontFamily() {
    return QStringLiteral("Material Icons Outlined");
}

std::optional<IconGlyph> iconGlyph(qint64 code) {
    const auto* it = std::lower_bound(std::begin(rows), std::end(rows), code,
                                      [](const GlyphRow& row, qint64 c) { return row.code < c; });
    if (it == std::end(rows) || it->code != code)
        return std::nullopt;
    return glyphOf(*it);
}

std::optional<IconGlyph> namedIcon(QStringView name) {
    for (const auto& table : {std::span<const GlyphRow>(namedRows), std::span<const GlyphRow>(rows)})
        for (const auto& row : table)
            if (name == QStringView(row.name))
                return glyphOf(row);
    return std::nullopt;
}

QString filledIconFontFamily() {
    return QStringLiteral("Material Icons");
}

// Both fonts give a name the same code point.
std::optional<IconGlyph> filledIcon(QStringView name) {
    auto glyph = namedIcon(name);
    if (glyph)
        glyph->fontFamily = filledIconFontFamily();
    return glyph;
}

std::optional<qint64> iconCodeForName(QStringView name) {
    for (const auto& row : rows)
        if (name == QStringView(row.name))
            return row.code;
    return std::nullopt;
}

IconGlyph helpOutlineIcon() {
    return glyphOf(namedRows[0]);
}

QList<qint64> knownIconCodes() {
    QList<qint64> codes;
    for (const auto& row : rows)
        codes.append(row.code);
    return codes;
}

} // namespace brixo
