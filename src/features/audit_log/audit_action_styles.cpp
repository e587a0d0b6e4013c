/*
 * Maps each audit action to a badge tint, an icon name and a label. The looks sit in a constexpr
 * table indexed by the action's position in its enum. auditActionStyle reads that table directly,
 * while the QML methods first turn a stored name into an action and fall back when there is none.
 */
#include "features/audit_log/audit_action_styles.h"

#include "data/enums/labels/enum_labels.h"

#include <array>

namespace brixo {
namespace {

// Plain values, so that the table can be constexpr; auditActionStyle makes the QColor and the
// QString at each call.
struct StyleRow {
    // 0xAARRGGBB; the tints below all have alpha FF, so they are opaque.
    QRgb color;
    // Has to end in a null character, because fromUtf16 is called without a length.
    const char16_t* icon;
};

// Material tints: green, blue, red, teal, purple, orange, indigo, brown, grey, light green, deep orange,
// cyan and blue grey.
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb blue = 0xFF2196F3;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb teal = 0xFF009688;
constexpr QRgb purple = 0xFF9C27B0;
constexpr QRgb orange = 0xFFFF9800;
constexpr QRgb indigo = 0xFF3F51B5;
constexpr QRgb brown = 0xFF795548;
constexpr QRgb grey = 0xFF9E9E9E;
constexpr QRgb lightGreen = 0xFF8BC34A;
constexpr QRgb deepOrange = 0xFFFF5722;
constexpr QRgb cyan = 0xFF00BCD4;
constexpr QRgb blueGrey = 0xFF607D8B;

// In the declaration order of AuditAction.
constexpr std::array<StyleRow, enumCount<AuditAction>()> styles{{
    {green, u"add_circle"},       // create
    {blue, u"edit"},              // update
    {red, u"delete"},             // delete
    {teal, u"login"},             // login
    {teal, u"logout"},            // logout
    {purple, u"point_of_sale"},   // sale
    {orange, u"undo"},            // return_
    {indigo, u"shopping_cart"},   // purchase
    {brown, u"inventory"},        // stockAdjustment
    {grey, u"settings"},          // settingsChange
    {lightGreen, u"lock_open"},   // openWorkingTurn
    {deepOrange, u"lock_clock"},  // closeWorkingTurn
    {green, u"add_circle"},       // comandaCreate
    {blue, u"edit"},              // comandaUpdate
    {red, u"cancel"},             // comandaCancel
    {purple, u"receipt"},         // preSaleCreate
    {green, u"payment"},          // preSalePay
    {red, u"cancel"},             // preSaleCancel
    {indigo, u"map"},             // assignAreas
    {cyan, u"shopping_cart"},     // cartAction
    {blueGrey, u"file_download"}, // exportData
    {blueGrey, u"print"},         // printTicket
}};

} // namespace

// The index is not checked, so the action has to be a declared one.
AuditActionStyle auditActionStyle(AuditAction action) {
    // A new action needs its row at the same position as in the enum. A row too many does not
    // compile, but a missing one leaves a zeroed last row and shifts the looks after the gap.
    const StyleRow& row = styles[static_cast<std::size_t>(enumIndex(action))];
    return {QColor::fromRgba(row.color), QString::fromUtf16(row.icon)};
}

QColor AuditActionStyles::color(const QString& action) const {
    const std::optional<AuditAction> value = auditActionFromName(action);
    return value ? auditActionStyle(*value).color : QColor::fromRgba(grey);
}

QString AuditActionStyles::iconName(const QString& action) const {
    const std::optional<AuditAction> value = auditActionFromName(action);
    return value ? auditActionStyle(*value).iconName : QStringLiteral("help_outline");
}

QString AuditActionStyles::label(const QString& action) const {
    const std::optional<AuditAction> value = auditActionFromName(action);
    // Qualified, because the member label() hides the free function of that name.
    return value ? brixo::label(*value) : action;
}

// Gives the names in the form that color(), iconName() and label() look up.
QStringList AuditActionStyles::actionNames() const {
    QStringList names;
    for (const AuditAction action : enumValues<AuditAction>())
        names.append(toName(action));
    return names;
}

} // namespace brixo
