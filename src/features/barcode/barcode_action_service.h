#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AppDatabase;
class BarcodeFeedback;
class BarcodeScreen;
class CartAdder;

enum class BarcodeAction { pos, products, ingredients };

// What a scanned or entered code does on each screen. Codes are looked up exactly in this PC's own
// database, which on a client is the replica. Owned by the application scope.
class BarcodeActionService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    BarcodeActionService(AppDatabase& database, CartAdder& cart, BarcodeFeedback& feedback,
                         QObject* parent = nullptr);

    // Never fails: a failure plays the error sound and shows the error on the screen, if it still exists.
    [[nodiscard]] QCoro::Task<> handle(BarcodeAction action, QString code, QPointer<BarcodeScreen> screen);

private:
    [[nodiscard]] QCoro::Task<> handlePos(QString code, QPointer<BarcodeScreen> screen);
    [[nodiscard]] QCoro::Task<> handleProducts(QString code, QPointer<BarcodeScreen> screen);
    [[nodiscard]] QCoro::Task<> handleIngredients(QString code, QPointer<BarcodeScreen> screen);

    AppDatabase& m_database;
    CartAdder& m_cart;
    BarcodeFeedback& m_feedback;
};

} // namespace brixo
