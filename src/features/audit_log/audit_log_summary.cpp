/*
 * Turns an audit row into one line of text. auditLogSummary tries its rules from the top: first
 * the actions that read the same for any entity type, then the entity types with wording of their
 * own, then a table of entity families, and last the action's label. Helpers take a value out of
 * the row's details by a prefix or a pattern, and append() adds it to the wording when it is short
 * enough. Some words are fixed Spanish, and the others are looked up in the current language at
 * each call.
 */
#include "features/audit_log/audit_log_summary.h"

#include "core/l10n/app_language.h"
#include "core/l10n/l10n.h"
#include "core/l10n/language_names.h"
#include "data/enums/labels/enum_labels.h"
#include "data/records/audit_log.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace brixo {
namespace {

using Optional = std::optional<QString>;
using Key = QString (AppLocalizations::*)() const;

// Values this long or longer, or holding JSON or a picture, would not fit one line.
constexpr qsizetype appendedLimit = 61;
// This limit is inclusive: a setting of 50 characters is still shown, while appendedLimit is the
// first length refused.
constexpr qsizetype shortSettingLimit = 50;

// Nothing is parsed: one opening brace anywhere is enough to count as JSON.
bool holdsBulk(const QString& value) {
    return value.contains(u'{') || value.contains(u"data:image");
}

// Gives the label alone when the value is unset, empty, bulky or too long. The length is that of
// the value without label and prefix, so 60 characters are added and 61 are not. The prefix comes
// only with a value, so a "$" does not appear without its amount.
QString append(const QString& label, const Optional& value, const QString& prefix = {}) {
    if (!value || value->isEmpty() || holdsBulk(*value) || value->size() >= appendedLimit)
        return label;
    return label + QStringLiteral(": ") + prefix + *value;
}

// Takes the digits and dots after "Total:", so "Total: 12.50" gives "12.50". Without a match the
// result is unset, and append() then leaves the label alone.
Optional extractTotal(const Optional& details) {
    // Static, so that the pattern is built once and not for each row.
    static const QRegularExpression total(QStringLiteral(R"(Total:\s*([\d.]+))"));
    if (!details)
        return std::nullopt;
    const QRegularExpressionMatch match = total.match(*details);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The prefix has to open the details, in the same case: "Nuevo estado: lista" without "Nuevo
// estado: " gives "lista". The prefixes are part of the stored details and not display text, so
// translating or rewording them here would stop them from matching.
Optional extractValue(const Optional& details, QStringView prefix) {
    if (!details || !details->startsWith(prefix))
        return std::nullopt;
    return details->mid(prefix.size());
}

bool oneOf(const QString& entityType, std::initializer_list<QStringView> types) {
    return std::find(types.begin(), types.end(), entityType) != types.end();
}

// A word of a summary: fixed Spanish text, or a key of the current language.
struct Word {
    // fixed() and localized() each set one of these two and leave the other null; text() looks at
    // the key first.
    const char16_t* fixed = nullptr;
    Key key = nullptr;

    // The key is a pointer to a member function, called on the current localizations. A Word kept
    // in a static table therefore still follows a change of language.
    [[nodiscard]] QString text() const { return key ? (currentL10n().*key)() : QString::fromUtf16(fixed); }
};

Word fixed(const char16_t* text) {
    return {text, nullptr};
}

Word localized(Key key) {
    return {nullptr, key};
}

// Which actions of a family have their details appended.
enum Appended : unsigned { onCreate = 1, onUpdate = 2, onDelete = 4, onOther = 8, onAll = 15 };

// One row of the family table: the words for a created, updated and deleted entity and for any
// other action, with the actions whose details are shown.
struct Family {
    // One entity type or two; an unused second one is null.
    std::array<QStringView, 2> types;
    Word create;
    Word update;
    Word deleted;
    Word other;
    // Flags of Appended joined by |, for example onCreate | onUpdate = 1 | 2 = 3.
    unsigned appended;
};

// Built at the first call and then shared. The array's size has to grow with a new row. An entity
// type belongs in one row only, because familySummary stops at the first match.
const std::array<Family, 13>& families() {
    static const std::array<Family, 13> table{{
        {{u"product"},
         fixed(u"Producto creado"),
         fixed(u"Producto actualizado"),
         fixed(u"Producto eliminado"),
         fixed(u"Producto"),
         onAll},
        {{u"ingredient"},
         fixed(u"Ingrediente creado"),
         fixed(u"Ingrediente actualizado"),
         fixed(u"Ingrediente eliminado"),
         fixed(u"Ingrediente"),
         onAll},
        {{u"user", u"user_avatar"},
         fixed(u"Usuario creado"),
         fixed(u"Usuario actualizado"),
         fixed(u"Usuario eliminado"),
         fixed(u"Usuario"),
         onAll},
        {{u"customer"},
         fixed(u"Cliente creado"),
         fixed(u"Cliente actualizado"),
         fixed(u"Cliente eliminado"),
         fixed(u"Cliente"),
         onAll},
        {{u"supplier"},
         fixed(u"Proveedor creado"),
         fixed(u"Proveedor actualizado"),
         fixed(u"Proveedor eliminado"),
         fixed(u"Proveedor"),
         onAll},
        {{u"area", u"userArea"},
         localized(&AppLocalizations::sAreaCreada),
         localized(&AppLocalizations::sAreaActualizada),
         localized(&AppLocalizations::deletedArea),
         localized(&AppLocalizations::productAreaLabel),
         onAll},
        {{u"expense"},
         fixed(u"Gasto registrado"),
         fixed(u"Gasto actualizado"),
         fixed(u"Gasto eliminado"),
         fixed(u"Gasto"),
         onCreate | onUpdate | onOther},
        {{u"fixedExpense"},
         fixed(u"Gasto fijo creado"),
         fixed(u"Gasto fijo actualizado"),
         fixed(u"Gasto fijo eliminado"),
         fixed(u"Gasto fijo"),
         onCreate | onUpdate},
        {{u"expenseCategory"},
         localized(&AppLocalizations::sCategoriaCreada),
         localized(&AppLocalizations::sCategoriaActualizada),
         localized(&AppLocalizations::sCategoriaEliminada),
         localized(&AppLocalizations::sCategoria),
         onAll},
        {{u"merma"},
         fixed(u"Merma registrada"),
         fixed(u"Merma actualizada"),
         fixed(u"Merma eliminada"),
         fixed(u"Merma"),
         onCreate | onUpdate | onOther},
        {{u"currency"},
         fixed(u"Moneda creada"),
         fixed(u"Moneda actualizada"),
         fixed(u"Moneda eliminada"),
         fixed(u"Moneda"),
         onCreate | onUpdate | onOther},
        {{u"tax"},
         fixed(u"Impuesto creado"),
         fixed(u"Impuesto actualizado"),
         fixed(u"Impuesto eliminado"),
         fixed(u"Impuesto"),
         onCreate | onUpdate | onOther},
        {{u"paymentMethod"},
         localized(&AppLocalizations::sMetodoDePagoCreado),
         localized(&AppLocalizations::sMetodoDePagoActualizado),
         localized(&AppLocalizations::sMetodoDePagoEliminado),
         localized(&AppLocalizations::sMetodoDePago2),
         onCreate | onUpdate | onOther},
    }};
    return table;
}

// Unset for an entity type of no family, which sends auditLogSummary on to the action's label.
Optional familySummary(const AuditLog& row) {
    const auto& table = families();
    const auto family = std::find_if(table.begin(), table.end(), [&row](const Family& f) {
        // Qt compares a null view and an empty string as equal. Without the isNull() test, a row
        // with an empty entity type would match the first family that has no second type.
        return std::any_of(f.types.begin(), f.types.end(),
                           [&row](QStringView type) { return !type.isNull() && row.entityType == type; });
    });
    if (family == table.end())
        return std::nullopt;
    // Avatars share the user family, but their update has its own text and leaves out the details.
    // Other actions on user_avatar use the user words.
    if (row.action == AuditAction::update && row.entityType == u"user_avatar")
        return QStringLiteral("Avatar actualizado");
    // Word and flag are chosen together, so that the details shown belong to the same action as
    // the word.
    const auto [word, flag] = [&]() -> std::pair<Word, Appended> {
        switch (row.action) {
        case AuditAction::create:
            return {family->create, onCreate};
        case AuditAction::update:
            return {family->update, onUpdate};
        case AuditAction::delete_:
            return {family->deleted, onDelete};
        default:
            return {family->other, onOther};
        }
    }();
    // Deleting a fixedExpense tests 3 & 4 = 0 and gives "Gasto fijo eliminado" alone. Deleting a
    // product tests 15 & 4 = 4, so its details go through append().
    return (family->appended & flag) ? append(word.text(), row.details) : word.text();
}

// Unset both for a missing key and for one that is not in the table; settingSummary treats the two
// alike.
Optional settingLabel(const Optional& key) {
    if (!key)
        return std::nullopt;
    static const std::array<std::pair<QStringView, Word>, 11> labels{{
        {u"businessName", localized(&AppLocalizations::sNombreDelNegocio)},
        {u"businessAddress", localized(&AppLocalizations::sDireccionDelNegocio)},
        {u"businessPhone", localized(&AppLocalizations::sTelefonoDelNegocio)},
        {u"businessTaxId", fixed(u"RIF")},
        {u"businessLogo", fixed(u"Logo")},
        {u"taxRate", localized(&AppLocalizations::sTasaDeImpuesto)},
        {u"taxMode", localized(&AppLocalizations::sModoDeImpuesto)},
        {u"themeMode", fixed(u"Tema")},
        {u"locale", fixed(u"Idioma")},
        {u"autoUpdateEnabled", localized(&AppLocalizations::sAutoActualizacion)},
        {u"ticketConfig", localized(&AppLocalizations::sConfiguracionDelTicket)},
    }};
    for (const auto& [name, word] : labels)
        if (*key == name)
            return word.text();
    return std::nullopt;
}


// Gives the display text of values stored as codes, so "dark" under themeMode becomes "Oscuro".
// Key and value have to match together. Anything else, such as a business name, stays unset, and
// the caller then shows the value as stored.
Optional settingValueLabel(const QString& key, const QString& value) {
    // Answered ahead of the table for any value, so a locale row in the table would not be
    // reached.
    if (key == u"locale")
        return languageOwnName(appLanguageFromSetting(value));
    struct ValueLabel {
        QStringView key;
        QStringView value;
        QStringView label;
    };
    static constexpr std::array<ValueLabel, 7> labels{{
        {u"themeMode", u"dark", u"Oscuro"},
        {u"themeMode", u"light", u"Claro"},
        {u"themeMode", u"system", u"Sistema"},
        {u"taxMode", u"included", u"Incluido"},
        {u"taxMode", u"excluded", u"Excluido"},
        {u"autoUpdateEnabled", u"true", u"Activada"},
        {u"autoUpdateEnabled", u"false", u"Desactivada"},
    }};
    for (const ValueLabel& row : labels)
        if (key == row.key && value == row.value)
            return row.label.toString();
    return std::nullopt;
}

// A known setting with a coded value gives both parts, such as "Tema: Oscuro", and other short
// values stand alone. A value that is unset, long or bulky is left out: a logo stored as a picture
// gives "Logo actualizado", and an unknown setting gets the general text.
QString settingSummary(const Optional& key, const Optional& value) {
    const Optional label = settingLabel(key);
    // An unset value counts as not short, so the code below may read *value wherever isShort
    // holds.
    const bool isShort = value && value->size() <= shortSettingLimit && !holdsBulk(*value);
    if (!label)
        return isShort ? *value : currentL10n().sConfiguracionActualizada();
    if (!isShort)
        return *label + QStringLiteral(" actualizado");
    // Both are set at this point: a label exists only for a set key, and isShort holds only with a
    // value.
    const Optional valueLabel = settingValueLabel(*key, *value);
    return valueLabel ? *label + QStringLiteral(": ") + *valueLabel : *value;
}

// For details "Nuevo estado: lista" an update gives "Estado: lista"; details that open differently
// leave "Estado" alone.
QString comandaSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::comandaCreate:
        return QStringLiteral("Comanda creada");
    case AuditAction::comandaUpdate:
        return append(QStringLiteral("Estado"), extractValue(row.details, u"Nuevo estado: "));
    case AuditAction::comandaCancel:
        return append(QStringLiteral("Comanda cancelada"), row.details);
    // cartAction comes here for comanda types and to cartSummary for cart types, each with its own
    // wording.
    case AuditAction::cartAction:
        return append(currentL10n().sAccionEnComanda(), row.details);
    default:
        return QStringLiteral("Comanda");
    }
}

// The amount is cut from the details and gets its "$" here: "Efectivo inicial: 100" gives "Turno
// abierto: $100".
QString workingTurnSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::openWorkingTurn:
        return append(QStringLiteral("Turno abierto"), extractValue(row.details, u"Efectivo inicial: "),
                      QStringLiteral("$"));
    case AuditAction::closeWorkingTurn:
        return append(QStringLiteral("Turno cerrado"), extractValue(row.details, u"Efectivo declarado: "),
                      QStringLiteral("$"));
    default:
        return QStringLiteral("Turno");
    }
}

QString preSaleSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::preSaleCreate:
        return QStringLiteral("Pre-venta creada");
    case AuditAction::preSalePay:
        // The stored "Venta: " is cut off and put back without its colon, so "Venta: 15" gives
        // "Pre-venta pagada: Venta 15".
        return append(QStringLiteral("Pre-venta pagada"), extractValue(row.details, u"Venta: "),
                      QStringLiteral("Venta "));
    case AuditAction::preSaleCancel:
        return QStringLiteral("Pre-venta cancelada");
    default:
        return QStringLiteral("Pre-venta");
    }
}

QString cartSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::create:
        return append(QStringLiteral("Carrito creado"), row.details);
    case AuditAction::update:
        return append(QStringLiteral("Carrito actualizado"), row.details);
    // A deletion leaves out the details, unlike the creation and the update above.
    case AuditAction::delete_:
        return QStringLiteral("Carrito eliminado");
    case AuditAction::cartAction:
        return append(currentL10n().sAccionEnCarrito(), row.details);
    default:
        return QStringLiteral("Carrito");
    }
}

// Only the total is taken from the details: "Total: 12.50" gives "Venta: 12.50", and the rest of
// the text is not shown.
QString saleSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::sale:
        return append(QStringLiteral("Venta"), extractTotal(row.details));
    case AuditAction::return_:
        return append(currentL10n().sDevolucion(), extractTotal(row.details));
    case AuditAction::delete_:
        return QStringLiteral("Venta eliminada");
    default:
        return QStringLiteral("Venta");
    }
}

QString purchaseSummary(const AuditLog& row) {
    switch (row.action) {
    case AuditAction::purchase:
        return append(QStringLiteral("Compra"), extractTotal(row.details));
    // An update shows the total here, whereas saleSummary has no case for updates and gives the
    // plain word.
    case AuditAction::update:
        return append(QStringLiteral("Compra actualizada"), extractTotal(row.details));
    case AuditAction::delete_:
        return QStringLiteral("Compra eliminada");
    default:
        return QStringLiteral("Compra");
    }
}

// Unset means that the entity type decides. An action added here is taken from all the rules by
// type, since auditLogSummary asks this function first.
Optional summaryByAction(AuditAction action) {
    switch (action) {
    case AuditAction::login:
        return currentL10n().sInicioDeSesion();
    case AuditAction::logout:
        return currentL10n().sCierreDeSesion();
    case AuditAction::exportData:
        return currentL10n().sExportacionDeDatos();
    case AuditAction::printTicket:
        return QStringLiteral("Ticket impreso");
    default:
        return std::nullopt;
    }
}

} // namespace

// Entity types compare exactly, with case; the first rule that applies gives the text.
QString auditLogSummary(const AuditLog& row) {
    if (Optional byAction = summaryByAction(row.action))
        return *byAction;
    const QString& type = row.entityType;
    // For settings the entity id is the setting's key and the details are its value.
    if (oneOf(type, {u"appSetting", u"sync_mode"}))
        return settingSummary(row.entityId, row.details);
    if (oneOf(type, {u"comanda", u"comanda_item"}))
        return comandaSummary(row);
    if (type == u"workingTurn")
        return workingTurnSummary(row);
    if (type == u"preSale")
        return preSaleSummary(row);
    if (oneOf(type, {u"cartInstance", u"cart_item"}))
        return cartSummary(row);
    // Has to come before the families: area and userArea would otherwise give the general area
    // word with the details. The types tested above keep their own wording for this action too.
    if (row.action == AuditAction::assignAreas)
        return currentL10n().sAreasAsignadas();
    if (oneOf(type, {u"sale", u"saleItem"}))
        return saleSummary(row);
    // Return rows read the same for each action, so there is no switch as for sales.
    if (oneOf(type, {u"saleReturn", u"saleReturnItem"}))
        return append(currentL10n().sDevolucion(), extractTotal(row.details));
    if (oneOf(type, {u"purchase", u"purchaseItem"}))
        return purchaseSummary(row);
    if (type == u"stockMovement")
        return append(currentL10n().sAjusteDeInventario(), row.details);
    if (Optional family = familySummary(row))
        return *family;
    // The last resort for types without a rule: the action's own label, with the details when
    // append() accepts them.
    return append(label(row.action), row.details);
}

} // namespace brixo
