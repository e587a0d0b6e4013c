#pragma once

#include "features/barcode/barcode_ports.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class BarcodeActionService;

// The barcode actions of one screen, living as long as it: the screen hands every code to handle() and
// shows what the signals carry. The editors' signals carry the found item as a ProductViewModel or
// IngredientViewModel, or an empty value and the code to fill in.
class BarcodeScanHandler : public BarcodeScreen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::BarcodeActionService* service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(Action action READ action WRITE setAction NOTIFY actionChanged)

public:
    // The screens of the barcode actions, in their order.
    enum Action { Pos, Products, Ingredients };
    Q_ENUM(Action)

    explicit BarcodeScanHandler(QObject* parent = nullptr);

    [[nodiscard]] BarcodeActionService* service() const { return m_service; }
    void setService(BarcodeActionService* service);
    [[nodiscard]] Action action() const { return m_action; }
    void setAction(Action action);

    // Codes are handled as they come; a second code does not wait for the first.
    Q_INVOKABLE void handle(const QString& code);

    void showSuccess(const QString& message) override;
    void showError(const QString& message) override;
    void openProductEditor(const std::optional<ProductViewModel>& product,
                           const QString& prefillCode) override;
    void openIngredientEditor(const std::optional<IngredientViewModel>& ingredient,
                              const QString& prefillCode) override;

signals:
    void serviceChanged();
    void actionChanged();
    void succeeded(const QString& message);
    void failed(const QString& message);
    void productEditorRequested(const QVariant& product, const QString& prefillCode);
    void ingredientEditorRequested(const QVariant& ingredient, const QString& prefillCode);

private:
    QPointer<BarcodeActionService> m_service;
    Action m_action = Pos;
};

} // namespace brixo
