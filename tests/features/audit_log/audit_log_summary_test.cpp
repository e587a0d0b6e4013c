/*
 * Checks the one-line text that auditLogSummary builds from an audit row. Rows are built in
 * memory, so no database takes part: one table pairs actions, entity types, ids and details with
 * exact Spanish texts, and two further tests cover the length limit on details and the change of
 * language. The current language is global state that the summary reads, so every test sets it
 * before asking for a summary.
 */
#include "core/l10n/l10n.h"
#include "data/records/audit_log.h"
#include "features/audit_log/audit_log_summary.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brixo {
namespace {

using Optional = std::optional<QString>;

// Fills only what the cases vary, plus a fixed id. The remaining fields keep their defaults, so no
// expected text may depend on a user or a time.
AuditLog row(AuditAction action, const QString& entityType, Optional entityId, Optional details) {
    AuditLog log;
    log.id = QStringLiteral("a1");
    log.action = action;
    log.entityType = entityType;
    log.entityId = std::move(entityId);
    log.details = std::move(details);
    return log;
}

// The expected text is a UTF-8 literal, which Qt decodes when comparing it with a QString, so
// accents and the Japanese language name compare correctly.
struct SummaryCase {
    AuditAction action;
    const char* entityType;
    Optional entityId;
    Optional details;
    const char* expected;
};

// A summary either lifts a value out of the details or falls back to a fixed phrase. A sale with
// "Total: 12.50 - Método: Efectivo" gives "Venta: 12.50", and without a total just "Venta". Turn
// amounts gain a dollar sign, so "Efectivo inicial: 100.00" becomes "Turno abierto: $100.00". That
// holds for the entity type workingTurn; the spelling working_turn keeps its details whole behind
// "Apertura de turno".
TEST(AuditLogSummaryTest, ReadsEachWritersFormInASpanishInterface) {
    setCurrentLanguage(AppLanguage::es);
    const std::optional<QString> none;
    // Details holding JSON or a data URI are left out, so {"price": 2} on a product gives
    // "Producto actualizado". Entity types are matched with their case: "Product" misses the
    // product wording and reads "Actualizar: Latte". For an appSetting the entity id selects the
    // label and the details are the value, so themeMode with dark gives "Tema: Oscuro". The
    // unknown locale xx reads as "Sistema". Under the unknown key foo, abc is shown as it stands,
    // while 51 characters give way to "Configuración actualizada".
    const SummaryCase cases[] = {
        {AuditAction::sale, "sale", none, "Total: 12.50 - Método: Efectivo", "Venta: 12.50"},
        {AuditAction::sale, "sale", none, "Método: Efectivo", "Venta"},
        {AuditAction::sale, "sale", none, none, "Venta"},
        {AuditAction::return_, "sale", none, "Venta: s1 - Total: 5.00", "Devolución: 5.00"},
        {AuditAction::return_, "saleReturn", "r1", "Venta: s1 - Total: 5.00", "Devolución: 5.00"},
        {AuditAction::delete_, "sale", "s1", none, "Venta eliminada"},
        {AuditAction::purchase, "purchase", "p1", "Total: 40.00 - Items: 3", "Compra: 40.00"},
        {AuditAction::update, "purchase", "p1", "Total: 41.00 - Items: 3", "Compra actualizada: 41.00"},
        {AuditAction::openWorkingTurn, "workingTurn", none, "Efectivo inicial: 100.00",
         "Turno abierto: $100.00"},
        {AuditAction::closeWorkingTurn, "workingTurn", none, "Efectivo declarado: 80.00",
         "Turno cerrado: $80.00"},
        {AuditAction::openWorkingTurn, "working_turn", none, "Opened register — starting cash $150.00",
         "Apertura de turno: Opened register — starting cash $150.00"},
        {AuditAction::preSaleCreate, "preSale", none, none, "Pre-venta creada"},
        {AuditAction::preSalePay, "preSale", none, "Venta: s1", "Pre-venta pagada: Venta s1"},
        {AuditAction::preSaleCancel, "preSale", none, none, "Pre-venta cancelada"},
        {AuditAction::update, "product", none, "{\"price\": 2}", "Producto actualizado"},
        {AuditAction::update, "product", none, "data:image/png;base64,AAAA", "Producto actualizado"},
        {AuditAction::update, "Product", none, "Latte", "Actualizar: Latte"},
        {AuditAction::update, "user_avatar", none, "Avatar actualizado", "Avatar actualizado"},
        {AuditAction::create, "user", "u2", "Luis", "Usuario creado: Luis"},
        {AuditAction::delete_, "area", none, "Barra", "Área eliminada: Barra"},
        {AuditAction::delete_, "merma", none, "x", "Merma eliminada"},
        {AuditAction::create, "merma", none, "Caducado: 2", "Merma registrada: Caducado: 2"},
        {AuditAction::stockAdjustment, "fixedExpense", none, "x", "Gasto fijo"},
        {AuditAction::delete_, "fixedExpense", none, "Alquiler", "Gasto fijo eliminado"},
        {AuditAction::create, "paymentMethod", none, "Vales", "Método de pago creado: Vales"},
        {AuditAction::stockAdjustment, "stockMovement", none, "Conteo", "Ajuste de inventario: Conteo"},
        {AuditAction::comandaCreate, "comanda", "c1", "Área: Cocina - Estado: pendiente", "Comanda creada"},
        {AuditAction::comandaUpdate, "comanda", none, "Nuevo estado: listo", "Estado: listo"},
        {AuditAction::comandaUpdate, "comanda", none, "Prioridad: 2", "Estado"},
        {AuditAction::comandaCancel, "comanda", none, "Cliente se fue", "Comanda cancelada: Cliente se fue"},
        {AuditAction::cartAction, "cartItem", none, "Cantidad: 2", "Acción de carrito: Cantidad: 2"},
        {AuditAction::delete_, "cartInstance", none, "Instancia eliminada", "Carrito eliminado"},
        {AuditAction::assignAreas, "user", none, none, "Áreas asignadas"},
        {AuditAction::printTicket, "pre_sale", none, "x", "Ticket impreso"},
        {AuditAction::printTicket, "sale", "s1", "Ticket compartido", "Ticket impreso"},
        {AuditAction::login, "auth", "u1", none, "Inicio de sesión"},
        {AuditAction::logout, "auth", "u1", none, "Cierre de sesión"},
        {AuditAction::exportData, "sales", none, "Ventas exportados: 4", "Exportación de datos"},
        {AuditAction::settingsChange, "appSetting", "themeMode", "dark", "Tema: Oscuro"},
        {AuditAction::settingsChange, "appSetting", "taxMode", "excluded", "Modo de impuesto: Excluido"},
        {AuditAction::settingsChange, "appSetting", "businessName", "Café Sol", "Café Sol"},
        {AuditAction::settingsChange, "appSetting", "businessLogo", "Logo actualizado", "Logo actualizado"},
        {AuditAction::settingsChange, "appSetting", "businessTaxId", "{\"x\": 1}", "RIF actualizado"},
        {AuditAction::settingsChange, "appSetting", "ticketConfig",
         "{\"showLogo\":true,\"footer\":\"Gracias\"}", "Configuración del ticket actualizado"},
        {AuditAction::settingsChange, "appSetting", "autoUpdateEnabled", "false",
         "Auto-actualización: Desactivada"},
        {AuditAction::settingsChange, "appSetting", "locale", "ja", "Idioma: 日本語"},
        {AuditAction::settingsChange, "appSetting", "locale", "xx", "Idioma: Sistema"},
        {AuditAction::settingsChange, "appSetting", "foo", "abc", "abc"},
        {AuditAction::settingsChange, "appSetting", "foo", QString(51, u'b'), "Configuración actualizada"},
        {AuditAction::settingsChange, "appSetting", "foo", none, "Configuración actualizada"},
        {AuditAction::settingsChange, "sync_mode", none, "Modo servidor", "Modo servidor"},
    };
    // All cases share one loop, so a failure prints the entity type and the details, with "-" for
    // absent details, to tell which row it was.
    for (const SummaryCase& c : cases)
        EXPECT_EQ(auditLogSummary(row(c.action, c.entityType, c.entityId, c.details)), c.expected)
            << c.entityType << " " << c.details.value_or("-").toStdString();
}

// The limit is inclusive: 60 characters are appended in full.
TEST(AuditLogSummaryTest, AppendsDetailsUpToSixtyCharacters) {
    setCurrentLanguage(AppLanguage::es);
    const QString sixty(60, u'a');
    EXPECT_EQ(auditLogSummary(row(AuditAction::update, "product", std::nullopt, sixty)),
              "Producto actualizado: " + sixty);
    // One character more and the details are dropped whole, not cut to 60.
    EXPECT_EQ(auditLogSummary(row(AuditAction::update, "product", std::nullopt, QString(61, u'a'))),
              "Producto actualizado");
    // Empty details count as absent, so no colon is left dangling at the end.
    EXPECT_EQ(auditLogSummary(row(AuditAction::update, "product", std::nullopt, "")), "Producto actualizado");
}

// The fixed Spanish words read the same in every language; the localized labels follow the language.
TEST(AuditLogSummaryTest, FixedWordsStayAndLabelsFollowTheLanguage) {
    // The expected text is a function because it must be worked out after the loop has set the
    // language. A plain string would be fixed in whatever language was current when the table was
    // built.
    struct LanguageCase {
        AuditLog row;
        std::function<QString()> expected;
    };
    // Looks the texts up anew on each call, so the lambdas that copy it follow the language set
    // last.
    const auto l10n = [] { return &currentL10n(); };
    // The order matters, because the checks at the end pick cases 3 and 4 by position. Some rows
    // mix both kinds of words: the locale row keeps "Idioma: " in every language and appends the
    // translated word for system.
    const std::vector<LanguageCase> cases{
        {row(AuditAction::sale, "sale", std::nullopt, "Total: 12.50 - Método: Efectivo"),
         [] { return QStringLiteral("Venta: 12.50"); }},
        {row(AuditAction::settingsChange, "appSetting", "themeMode", "light"),
         [] { return QStringLiteral("Tema: Claro"); }},
        {row(AuditAction::printTicket, "sale", "s1", std::nullopt),
         [] { return QStringLiteral("Ticket impreso"); }},
        {row(AuditAction::cartAction, "cartItem", std::nullopt, "Cantidad: 2"),
         [l10n] { return l10n()->sAccionDeCarrito() + ": Cantidad: 2"; }},
        {row(AuditAction::settingsChange, "appSetting", "ticketConfig", "{}"),
         [l10n] { return l10n()->sConfiguracionDelTicket() + " actualizado"; }},
        {row(AuditAction::settingsChange, "appSetting", "locale", "system"),
         [l10n] { return "Idioma: " + l10n()->commonSystem(); }},
        {row(AuditAction::login, "auth", "u1", std::nullopt), [l10n] { return l10n()->sInicioDeSesion(); }},
    };
    // Each row is tried in every supported language, and a failure names the language.
    for (const AppLanguage language : supportedLanguages) {
        setCurrentLanguage(language);
        for (const LanguageCase& c : cases)
            EXPECT_EQ(auditLogSummary(c.row), c.expected()) << appLanguageName(language).toStdString();
    }
    // The loop takes its localized labels from the same lookup as the summary, so a wrong label
    // would agree with itself. These two literals pin the real English wording, including the
    // Spanish ending that stays in the second.
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(auditLogSummary(cases[3].row), "Cart action: Cantidad: 2");
    EXPECT_EQ(auditLogSummary(cases[4].row), "Ticket configuration actualizado");
}

} // namespace
} // namespace brixo
