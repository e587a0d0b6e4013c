// The labels of stored values and the messages of application errors, read through the current
// language at the moment they are made.
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace brixo {
namespace {

// Expected texts are UTF-8 literals with accents, so they are decoded explicitly.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A text that is asked for twice, once under each language. It is stored as a function instead of
// a finished string because the table is built before any test sets a language.
struct CurrentTextCase {
    const char* name;
    std::function<QString()> text;
    const char* es;
    const char* en;
};

// Prints the row's name instead of its bytes; GoogleTest finds it through the namespace of
// CurrentTextCase.
void PrintTo(const CurrentTextCase& c, std::ostream* os) {
    *os << c.name;
}

// The current language is process-wide; every test leaves it as it found it.
class CurrentLanguageTest : public testing::Test {
protected:
    // GoogleTest calls this after a failed test as well, so a failure halfway, with Spanish set,
    // does not carry over into the next test.
    void TearDown() override { setCurrentLanguage(AppLanguage::en); }
};

// The base class is already a testing::Test, so only the parameter part is added. TestWithParam
// would bring in a second Test base and make the fixture ambiguous.
class StoredValueTexts : public CurrentLanguageTest, public testing::WithParamInterface<CurrentTextCase> {};

// The same function is called under Spanish and then under English. A text worked out once and
// kept would pass the first check and fail the second, except in rows where both texts are equal.
TEST_P(StoredValueTexts, FollowTheCurrentLanguage) {
    const CurrentTextCase& c = GetParam();
    setCurrentLanguage(AppLanguage::es);
    EXPECT_EQ(c.text(), u(c.es));
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(c.text(), u(c.en));
}

// Wraps a stored value so that its label is looked up at each call, not while the table is being
// built. The value is captured by copy, and its enum type picks the matching overload of label, so
// damaged can appear both as a MermaReason and as a ReturnReason with different texts.
template <class E> std::function<QString()> labelOf(E value) {
    return [value] { return label(value); };
}

// Like labelOf, but for the text of the next step that a status offers. Statuses without such a
// step give an empty text.
std::function<QString()> actionOf(ComandaStatus value) {
    return [value] { return actionLabel(value); };
}

// The status rows come in two sets: the label names the state, the action names the step out of
// it, so pendiente reads "Pending" and offers "Start preparation". Blocked, delivered and
// cancelled offer nothing and must give an empty text in both languages. Some English words differ
// from the name of the value: AuditAction::update reads "Refresh", while comandaUpdate reads
// "Update order". delete_ and return_ end in an underscore because the bare words are C++
// keywords. A new enum value needs a row here by hand, as nothing walks through the enums.
const std::vector<CurrentTextCase> labelCases = {
    {"UnitGram", labelOf(UnitType::g), "gramo (g)", "gram (g)"},
    {"UnitKilogram", labelOf(UnitType::kg), "kilogramo (kg)", "kilogram (kg)"},
    {"UnitPound", labelOf(UnitType::lb), "libra (lb)", "pound (lb)"},
    {"UnitMilliliter", labelOf(UnitType::ml), "mililitro (ml)", "milliliter (ml)"},
    {"UnitLiter", labelOf(UnitType::l), "litro (l)", "liter (l)"},
    {"UnitGallon", labelOf(UnitType::gal), "galón (gal)", "gallon (gal)"},
    {"UnitPiece", labelOf(UnitType::piece), "Unidad", "Unit"},
    {"DiscountPercentage", labelOf(DiscountType::percentage), "Porcentaje", "Percentage"},
    {"DiscountFixed", labelOf(DiscountType::fixed), "Monto fijo", "Fixed amount"},
    {"RoleAdmin", labelOf(UserRole::admin), "Administrador", "Administrator"},
    {"RoleManager", labelOf(UserRole::manager), "Gerente", "Manager"},
    {"RoleCashier", labelOf(UserRole::cashier), "Cajero", "Cashier"},
    {"RoleWaiter", labelOf(UserRole::waiter), "Mesero", "Waiter"},
    {"RoleAreaWorker", labelOf(UserRole::areaWorker), "Trabajador de Área", "Area Worker"},
    {"ModuleDashboard", labelOf(BrixoModules::dashboard), "Panel", "Dashboard"},
    {"ModulePos", labelOf(BrixoModules::pos), "Punto de Venta", "Point of Sale"},
    {"ModuleInventory", labelOf(BrixoModules::inventory), "Inventario", "Inventory"},
    {"ModuleReports", labelOf(BrixoModules::reports), "Reportes", "Reports"},
    {"ModuleManagement", labelOf(BrixoModules::management), "Gestión", "Management"},
    {"ModuleSettings", labelOf(BrixoModules::settings), "Configuración", "Settings"},
    {"ModuleComandas", labelOf(BrixoModules::comandas), "Comandas", "Orders"},
    {"StatusBloqueado", labelOf(ComandaStatus::bloqueado), "Bloqueado", "Blocked"},
    {"StatusPendiente", labelOf(ComandaStatus::pendiente), "Pendiente", "Pending"},
    {"StatusEnPreparacion", labelOf(ComandaStatus::enPreparacion), "En preparación", "In preparation"},
    {"StatusListo", labelOf(ComandaStatus::listo), "Listo", "Ready"},
    {"StatusEntregado", labelOf(ComandaStatus::entregado), "Entregado", "Delivered"},
    {"StatusCancelado", labelOf(ComandaStatus::cancelado), "Cancelado", "Cancelled"},
    {"ActionBloqueadoNone", actionOf(ComandaStatus::bloqueado), "", ""},
    {"ActionPendiente", actionOf(ComandaStatus::pendiente), "Iniciar preparación", "Start preparation"},
    {"ActionEnPreparacion", actionOf(ComandaStatus::enPreparacion), "Marcar como listo", "Mark as ready"},
    {"ActionListo", actionOf(ComandaStatus::listo), "Marcar como entregado", "Mark as delivered"},
    {"ActionEntregadoNone", actionOf(ComandaStatus::entregado), "", ""},
    {"ActionCanceladoNone", actionOf(ComandaStatus::cancelado), "", ""},
    {"MermaDamaged", labelOf(MermaReason::damaged), "Dañado", "Damaged"},
    {"MermaExpired", labelOf(MermaReason::expired), "Vencido", "Expired"},
    {"MermaTheft", labelOf(MermaReason::theft), "Pérdida/Robo", "Loss/Theft"},
    {"MermaSpoilage", labelOf(MermaReason::spoilage), "Desperdicio", "Waste"},
    {"MermaMeasurement", labelOf(MermaReason::measurement), "Ajuste de medición", "Measurement adjustment"},
    {"MermaOther", labelOf(MermaReason::other), "Otro", "Other"},
    {"ReturnDamaged", labelOf(ReturnReason::damaged), "Producto dañado", "Damaged product"},
    {"ReturnCustomerRequest", labelOf(ReturnReason::customerRequest), "Solicitud del cliente",
     "Customer request"},
    {"ReturnError", labelOf(ReturnReason::error), "Error de venta", "Sale error"},
    {"ReturnOther", labelOf(ReturnReason::other), "Otro", "Other"},
    {"FrequencyDaily", labelOf(FixedExpenseFrequency::daily), "Diario", "Daily"},
    {"FrequencyWeekly", labelOf(FixedExpenseFrequency::weekly), "Semanal", "Weekly"},
    {"FrequencyMonthly", labelOf(FixedExpenseFrequency::monthly), "Mensual", "Monthly"},
    {"FrequencyAnnual", labelOf(FixedExpenseFrequency::annual), "Anual", "Yearly"},
    {"MovementIn", labelOf(MovementType::in_), "Entrada", "Income"},
    {"MovementOut", labelOf(MovementType::out), "Salida", "Outcome"},
    {"MovementAdjustment", labelOf(MovementType::adjustment), "Ajuste", "Adjustment"},
    {"EntityProduct", labelOf(StockEntityType::product), "Producto", "Product"},
    {"EntityIngredient", labelOf(StockEntityType::ingredient), "Ingrediente", "Ingredient"},
    {"AuditCreate", labelOf(AuditAction::create), "Crear", "Create"},
    {"AuditUpdate", labelOf(AuditAction::update), "Actualizar", "Refresh"},
    {"AuditDelete", labelOf(AuditAction::delete_), "Eliminar", "Delete"},
    {"AuditLogin", labelOf(AuditAction::login), "Inicio de sesión", "Sign in"},
    {"AuditLogout", labelOf(AuditAction::logout), "Cierre de sesión", "Sign out"},
    {"AuditSale", labelOf(AuditAction::sale), "Venta", "Sale"},
    {"AuditReturn", labelOf(AuditAction::return_), "Devolución", "Return"},
    {"AuditPurchase", labelOf(AuditAction::purchase), "Compra", "Purchase"},
    {"AuditStockAdjustment", labelOf(AuditAction::stockAdjustment), "Ajuste de inventario",
     "Inventory adjustment"},
    {"AuditSettingsChange", labelOf(AuditAction::settingsChange), "Cambio de configuración",
     "Settings change"},
    {"AuditOpenWorkingTurn", labelOf(AuditAction::openWorkingTurn), "Apertura de turno", "Shift opened"},
    {"AuditCloseWorkingTurn", labelOf(AuditAction::closeWorkingTurn), "Cierre de turno", "Shift closed"},
    {"AuditComandaCreate", labelOf(AuditAction::comandaCreate), "Crear comanda", "Create order"},
    {"AuditComandaUpdate", labelOf(AuditAction::comandaUpdate), "Actualizar comanda", "Update order"},
    {"AuditComandaCancel", labelOf(AuditAction::comandaCancel), "Cancelar comanda", "Cancel order"},
    {"AuditPreSaleCreate", labelOf(AuditAction::preSaleCreate), "Crear pre-venta", "Create pre-sale"},
    {"AuditPreSalePay", labelOf(AuditAction::preSalePay), "Pago de pre-venta", "Pre-sale payment"},
    {"AuditPreSaleCancel", labelOf(AuditAction::preSaleCancel), "Cancelar pre-venta", "Cancel pre-sale"},
    {"AuditAssignAreas", labelOf(AuditAction::assignAreas), "Asignar áreas", "Assign areas"},
    {"AuditCartAction", labelOf(AuditAction::cartAction), "Acción de carrito", "Cart action"},
    {"AuditExportData", labelOf(AuditAction::exportData), "Exportar datos", "Export data"},
    {"AuditPrintTicket", labelOf(AuditAction::printTicket), "Imprimir ticket", "Print ticket"},
};

// The row name ends the test name, as in
// Labels/StoredValueTexts.FollowTheCurrentLanguage/UnitGram. GoogleTest requires these names to be
// unique within the group and free of spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Labels, StoredValueTexts, testing::ValuesIn(labelCases),
                         [](const auto& info) { return info.param.name; });

// Takes anything that can be called without arguments and returns an error: a factory such as
// AppException::noStock, or a lambda that supplies the arguments. A fresh error is made at each
// call, so both its making and its reading happen under the language of the moment.
template <class MakeError> std::function<QString()> messageOf(MakeError make) {
    return [make] { return make().message(); };
}

// The same for toString, which can add a detail that message leaves out.
template <class MakeError> std::function<QString()> textFormOf(MakeError make) {
    return [make] { return make().toString(); };
}

// An unknown error raised with "timeout" shows the difference between the two forms: message gives
// "Unknown error", toString gives "Unknown error: timeout". noStock carries no detail, so both of
// its forms read the same. The factories that need an argument are wrapped in lambdas, the others
// are passed by address.
const std::vector<CurrentTextCase> errorCases = {
    {"NoStock", messageOf(&AppException::noStock), "No hay productos disponibles", "No products available"},
    {"InvalidCredentials", messageOf(&AppException::invalidCredentials), "Credenciales inválidas",
     "Invalid credentials"},
    {"Unauthorized", messageOf(&AppException::unauthorized), "No autorizado", "Unauthorized"},
    {"NoOpenWorkingTurn", messageOf(&AppException::noOpenWorkingTurn), "No hay un turno abierto",
     "No open shift"},
    {"WorkingTurnMustBeClosed", messageOf(&AppException::workingTurnMustBeClosed),
     "Debes cerrar tu turno antes de cerrar sesión", "You must close your shift before signing out"},
    {"NoStockTextForm", textFormOf(&AppException::noStock), "No hay productos disponibles",
     "No products available"},
    {"UnknownMessageLeavesDetailOut", messageOf([] { return AppException::unknown(QVariant(u("timeout"))); }),
     "Error desconocido", "Unknown error"},
    {"UnknownTextFormAddsDetail", textFormOf([] { return AppException::unknown(QVariant(u("timeout"))); }),
     "Error desconocido: timeout", "Unknown error: timeout"},
    // Its message was localized when it was raised and is shown unchanged.
    {"EntityInUseKeepsItsMessage", messageOf([] { return AppException::entityInUse(u("En uso")); }), "En uso",
     "En uso"},
};

// Runs the same test body as the labels under a prefix of its own, so a row name has to be unique
// only among the errors.
INSTANTIATE_TEST_SUITE_P(ErrorMessages, StoredValueTexts, testing::ValuesIn(errorCases),
                         [](const auto& info) { return info.param.name; });

using StoredValueTextsTiming = CurrentLanguageTest;

// A label keeps the language it was made in; an error's message follows the language it is read in.
TEST_F(StoredValueTextsTiming, LabelsAreMadeWhenAskedAndErrorsWhenRead) {
    setCurrentLanguage(AppLanguage::es);
    // This is a finished QString, so the later switch cannot reach it.
    const QString madeInSpanish = label(AuditAction::update);
    // Made while Spanish is current and kept across the switch, unlike the errors in the table,
    // which are made anew for each language. Only this way can the time of making be told from the
    // time of reading.
    const AppException raisedInSpanish = AppException::noOpenWorkingTurn();
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(madeInSpanish, u("Actualizar"));
    // Asking again for the same value gives the English text, which shows that the Spanish one
    // above was kept by the string and not by the label function.
    EXPECT_EQ(label(AuditAction::update), u("Refresh"));
    // The error was raised in Spanish but answers in English, so it must hold what kind of error
    // it is and not a finished text. An error shown after a change of language thus appears in the
    // new one.
    EXPECT_EQ(raisedInSpanish.message(), u("No open shift"));
}

} // namespace
} // namespace brixo
