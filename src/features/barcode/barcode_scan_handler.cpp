/*
 * Links the barcode actions to QML: a code goes to the service with this object as the screen, and
 * the service's calls come back as signals. The service works asynchronously, so the signals may
 * arrive after handle has returned.
 */
#include "features/barcode/barcode_scan_handler.h"

#include "core/components/inventory_item_view_model.h"
#include "core/services/task_spawner.h"
#include "features/barcode/barcode_action_service.h"

namespace brixo {

namespace {

// A missing item becomes an invalid QVariant, which QML sees as undefined.
template <class T> QVariant variantOf(const std::optional<T>& item) {
    return item ? QVariant::fromValue(*item) : QVariant();
}

} // namespace

BarcodeScanHandler::BarcodeScanHandler(QObject* parent)
    : BarcodeScreen(parent) {}

void BarcodeScanHandler::setService(BarcodeActionService* service) {
    if (service == m_service)
        return;
    m_service = service;
    emit serviceChanged();
}

void BarcodeScanHandler::setAction(Action action) {
    if (action == m_action)
        return;
    m_action = action;
    emit actionChanged();
}

void BarcodeScanHandler::handle(const QString& code) {
    // Without a service the code is dropped silently.
    if (!m_service)
        return;
    // The cast carries over the bare number, so the values of both enums must stay aligned. The
    // weak pointer lets this object be destroyed while the task runs.
    spawn(m_service->handle(static_cast<BarcodeAction>(m_action), code, QPointer<BarcodeScreen>(this)));
}

void BarcodeScanHandler::showSuccess(const QString& message) {
    emit succeeded(message);
}

void BarcodeScanHandler::showError(const QString& message) {
    emit failed(message);
}

void BarcodeScanHandler::openProductEditor(const std::optional<ProductViewModel>& product,
                                           const QString& prefillCode) {
    emit productEditorRequested(variantOf(product), prefillCode);
}

void BarcodeScanHandler::openIngredientEditor(const std::optional<IngredientViewModel>& ingredient,
                                              const QString& prefillCode) {
    emit ingredientEditorRequested(variantOf(ingredient), prefillCode);
}

} // namespace brixo
