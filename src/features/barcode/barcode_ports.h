#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

struct IngredientViewModel;
struct ProductViewModel;

// What the barcode actions ask of the point of sale's cart notifier.
class CartAdder {
public:
    virtual ~CartAdder() = default;
    // One unit of the product into the shown cart; false when it was refused (no stock, no cart), after
    // the refusal was notified.
    [[nodiscard]] virtual QCoro::Task<bool> addToCart(ProductViewModel product) = 0;
};

// The catalogue editors, opened and not waited for: the item's own editor, or a new item's with the code
// filled in when there is no item.
class EditorOpener {
public:
    virtual ~EditorOpener() = default;
    virtual void openProductEditor(const std::optional<ProductViewModel>& product,
                                   const QString& prefillCode) = 0;
    virtual void openIngredientEditor(const std::optional<IngredientViewModel>& ingredient,
                                      const QString& prefillCode) = 0;
};

// The screen that received a code: it shows the outcome and opens the editors. The actions reach it only
// while it exists, so a screen closed during a lookup gets nothing.
class BarcodeScreen : public QObject, public EditorOpener {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void showSuccess(const QString& message) = 0;
    virtual void showError(const QString& message) = 0;
};

// The sound a scan makes; desktops have no haptic impulse.
class BarcodeFeedback {
public:
    virtual ~BarcodeFeedback() = default;
    virtual void playSuccess() = 0;
    virtual void playError() = 0;
};

// Without a sound API in a Qt Quick application the feedback is a log line, so a support log still shows
// what the cashier heard.
class LogBarcodeFeedback : public BarcodeFeedback {
public:
    void playSuccess() override;
    void playError() override;
};

} // namespace brixo
