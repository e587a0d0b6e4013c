/*
 * Turns stored enum values into the text shown to the user. The enum's type picks the overload at
 * compile time, and each function fetches the current translations, then picks one accessor by the
 * value. The texts are apart from the stored names: DiscountType::fixed is stored as "fixed" but
 * shown through sMontoFijo, so a label is no key for finding a value again. One function,
 * actionLabel, names a step to take instead of the value itself.
 */
#include "data/enums/labels/enum_labels.h"

#include "core/l10n/l10n.h"

namespace brixo {

// Every switch covers all values, so -Wswitch flags a value added without a label; the trailing
// returns only satisfy the compiler for out-of-range casts.

QString label(UnitType value) {
    // Fetched on each call and held only until it returns; a reference kept longer could outlast a
    // change of language.
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case UnitType::g:
        return t.sGramoG();
    case UnitType::kg:
        return t.sKilogramoKg();
    case UnitType::lb:
        return t.sLibraLb();
    case UnitType::ml:
        return t.sMililitroMl();
    case UnitType::l:
        return t.sLitroL();
    case UnitType::gal:
        return t.sGalonGal();
    case UnitType::piece:
        return t.sUnidad();
    }
    // Reached only by a number that is no enumerator, such as a cast of 99; the caller then gets
    // an empty text, not an error.
    return {};
}

QString label(DiscountType value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case DiscountType::percentage:
        return t.sPorcentaje();
    case DiscountType::fixed:
        return t.sMontoFijo();
    }
    return {};
}

QString label(UserRole value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case UserRole::admin:
        return t.sAdministrador();
    case UserRole::manager:
        return t.sGerente();
    case UserRole::cashier:
        return t.sCajero();
    case UserRole::waiter:
        return t.sMesero();
    case UserRole::areaWorker:
        return t.sTrabajadorDeArea();
    }
    return {};
}

// These captions are independent of the names in EnumNames, so rewording one leaves stored module
// names as they are.
QString label(BrixoModules value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case BrixoModules::dashboard:
        return t.sPanel();
    case BrixoModules::pos:
        return t.sPuntoDeVenta();
    case BrixoModules::inventory:
        return t.sInventario();
    case BrixoModules::reports:
        return t.sReportes();
    case BrixoModules::management:
        return t.sGestion();
    case BrixoModules::settings:
        return t.sConfiguracion();
    case BrixoModules::comandas:
        return t.sComandas();
    }
    return {};
}

// Names the state a comanda is in. For listo this gives sListo, while actionLabel gives
// sMarcarComoEntregado, the step that leads out of it.
QString label(ComandaStatus value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case ComandaStatus::bloqueado:
        return t.sBloqueado();
    case ComandaStatus::pendiente:
        return t.sPendiente();
    case ComandaStatus::enPreparacion:
        return t.sEnPreparacion();
    case ComandaStatus::listo:
        return t.sListo();
    case ComandaStatus::entregado:
        return t.sEntregado();
    case ComandaStatus::cancelado:
        return t.sCancelado();
    }
    return {};
}

// The caption belongs to the current status but speaks of the next: pendiente offers the start of
// preparation, enPreparacion the mark as listo, listo the mark as entregado. A change to the order
// of the statuses must be followed here.
QString actionLabel(ComandaStatus value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case ComandaStatus::pendiente:
        return t.sIniciarPreparacion();
    case ComandaStatus::enPreparacion:
        return t.sMarcarComoListo();
    case ComandaStatus::listo:
        return t.sMarcarComoEntregado();
    // Listed one by one instead of under a default, so that a new status still raises the
    // compiler's warning and someone decides whether it has a step.
    case ComandaStatus::bloqueado:
    case ComandaStatus::entregado:
    case ComandaStatus::cancelado:
        // Callers can test for the empty text to learn that there is no step to offer.
        return {};
    }
    return {};
}

// Since these texts also go into stored stock-movement reasons, a stored reason holds the wording
// of the language current when it was made; comparing it with a label made later can fail after a
// change of language.
QString label(MermaReason value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case MermaReason::damaged:
        return t.sDanado();
    case MermaReason::expired:
        return t.sVencido();
    case MermaReason::theft:
        return t.sPerdidaRobo();
    case MermaReason::spoilage:
        return t.sDesperdicio();
    case MermaReason::measurement:
        return t.sAjusteDeMedicion();
    // Shares its text with ReturnReason::other, so rewording sOtro changes both lists.
    case MermaReason::other:
        return t.sOtro();
    }
    return {};
}

QString label(ReturnReason value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    // Uses a text of its own, not the sDanado of MermaReason::damaged, so the two can be worded
    // apart.
    case ReturnReason::damaged:
        return t.sProductoDanado();
    case ReturnReason::customerRequest:
        return t.sSolicitudDelCliente();
    case ReturnReason::error:
        return t.sErrorDeVenta();
    case ReturnReason::other:
        return t.sOtro();
    }
    return {};
}

QString label(FixedExpenseFrequency value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case FixedExpenseFrequency::daily:
        return t.sDiario();
    case FixedExpenseFrequency::weekly:
        return t.sSemanal();
    case FixedExpenseFrequency::monthly:
        return t.sMensual();
    case FixedExpenseFrequency::annual:
        return t.sAnual();
    }
    return {};
}

QString label(MovementType value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case MovementType::in_:
        return t.sEntrada();
    case MovementType::out:
        return t.sSalida();
    case MovementType::adjustment:
        return t.sAjuste();
    }
    return {};
}

// Covers only the two values of StockEntityType; the wider EntityType has no label here.
QString label(StockEntityType value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case StockEntityType::product:
        return t.sProducto();
    case StockEntityType::ingredient:
        return t.sIngrediente();
    }
    return {};
}

QString label(AuditAction value) {
    const AppLocalizations& t = currentL10n();
    switch (value) {
    case AuditAction::create:
        // This text and the one for delete_ are the common ones, not particular to the audit log,
        // so rewording them may show elsewhere.
        return t.commonCreate();
    case AuditAction::update:
        return t.sActualizar();
    case AuditAction::delete_:
        return t.commonDelete();
    case AuditAction::login:
        return t.sInicioDeSesion();
    case AuditAction::logout:
        return t.sCierreDeSesion();
    case AuditAction::sale:
        return t.sVenta();
    // The trailing underscore belongs to the enumerator and its stored name; the label has its own
    // wording.
    case AuditAction::return_:
        return t.sDevolucion();
    case AuditAction::purchase:
        return t.sCompra();
    case AuditAction::stockAdjustment:
        return t.sAjusteDeInventario();
    case AuditAction::settingsChange:
        return t.sCambioDeConfiguracion();
    case AuditAction::openWorkingTurn:
        return t.sAperturaDeTurno();
    case AuditAction::closeWorkingTurn:
        return t.sCierreDeTurno();
    case AuditAction::comandaCreate:
        return t.sCrearComanda();
    case AuditAction::comandaUpdate:
        return t.sActualizarComanda();
    case AuditAction::comandaCancel:
        return t.sCancelarComanda();
    case AuditAction::preSaleCreate:
        return t.sCrearPreVenta();
    case AuditAction::preSalePay:
        return t.sPagoDePreVenta();
    case AuditAction::preSaleCancel:
        return t.sCancelarPreVenta();
    case AuditAction::assignAreas:
        return t.sAsignarAreas();
    case AuditAction::cartAction:
        return t.sAccionDeCarrito();
    case AuditAction::exportData:
        return t.sExportarDatos();
    case AuditAction::printTicket:
        return t.sImprimirTicket();
    }
    return {};
}

} // namespace brixo
