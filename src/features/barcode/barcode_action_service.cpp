/*
 * Turns a code into a cart addition or an opened editor. handle picks the path for the action;
 * each path looks the code up through the database's run, then plays feedback and talks to the
 * screen. Exceptions from any path end up in handle, which makes the paths free of error handling
 * of their own. The screen is held weakly and tested after the awaits, since it may be gone by
 * then.
 */
#include "features/barcode/barcode_action_service.h"

#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/app_database/app_database.h"
#include "features/barcode/barcode_ports.h"

namespace brixo {

namespace {

// The product of the code with its stored recipe, so that its editor keeps the recipe when it saves.
std::optional<ProductViewModel> productWithRecipe(AppDatabase& database, Connection& connection,
                                                  const QString& code) {
    const std::optional<Product> product = database.productsDao().getProductByCode(connection, code);
    if (!product)
        return std::nullopt;
    QList<ProductIngredientsModel> recipe;
    for (const ProductIngredient& line :
         database.productsDao().getIngredientsForProduct(connection, product->id)) {
        // A recipe line whose ingredient is not found is left out of the list.
        if (const auto ingredient = database.ingredientsDao().getById(connection, line.ingredientId))
            recipe.append(ProductIngredientsModel::fromProductIngredient(*ingredient, line.quantity));
    }
    return ProductViewModel::fromProduct(*product, recipe);
}

} // namespace

BarcodeActionService::BarcodeActionService(AppDatabase& database, CartAdder& cart, BarcodeFeedback& feedback,
                                           QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_cart(cart)
    , m_feedback(feedback) {}

QCoro::Task<> BarcodeActionService::handle(BarcodeAction action, QString code,
                                           QPointer<BarcodeScreen> screen) {
    try {
        switch (action) {
        case BarcodeAction::pos:
            co_await handlePos(code, screen);
            break;
        case BarcodeAction::products:
            co_await handleProducts(code, screen);
            break;
        case BarcodeAction::ingredients:
            co_await handleIngredients(code, screen);
            break;
        }
        // Only a path that ended without an exception gets here, including those that found no
        // product or had the cart refuse it.
        co_return;
    } catch (...) {
        // The sound does not depend on the screen, so a failure is signalled even after the screen
        // has closed.
        m_feedback.playError();
        if (screen)
            screen->showError(
                currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), std::current_exception())));
    }
}

QCoro::Task<> BarcodeActionService::handlePos(QString code, QPointer<BarcodeScreen> screen) {
    // The lambda keeps its own copy of the code and refers to the database, which must outlive the
    // lookup.
    auto lookup = [&database = m_database, code](Connection& connection) {
        return database.productsDao().getProductByCode(connection, code);
    };
    const std::optional<Product> product = co_await m_database.database().run(std::move(lookup));
    // At the point of sale an unknown code is an error, unlike in the two catalogue paths, where
    // it starts a new item.
    if (!product) {
        m_feedback.playError();
        if (screen)
            screen->showError(currentL10n().sProductoNoEncontradoCode(code));
        co_return;
    }
    const bool added = co_await m_cart.addToCart(ProductViewModel::fromEntity(*product));
    // The cart has already notified the refusal, so neither a sound nor a second message follows.
    if (!added)
        co_return;
    m_feedback.playSuccess();
    if (screen)
        screen->showSuccess(currentL10n().sArg0AgregadoAlCarrito(product->name));
}

QCoro::Task<> BarcodeActionService::handleProducts(QString code, QPointer<BarcodeScreen> screen) {
    auto lookup = [&database = m_database, code](Connection& connection) {
        return productWithRecipe(database, connection, code);
    };
    const std::optional<ProductViewModel> product = co_await m_database.database().run(std::move(lookup));
    // Found or not, the scan succeeded, because an editor opens either way.
    m_feedback.playSuccess();
    // For an unknown code 123 the editor gets no product and the prefill 123; for a known one it
    // gets the product and an empty prefill.
    if (screen)
        screen->openProductEditor(product, product ? QString() : code);
}

QCoro::Task<> BarcodeActionService::handleIngredients(QString code, QPointer<BarcodeScreen> screen) {
    auto lookup = [&database = m_database, code](Connection& connection) {
        return database.ingredientsDao().getByCode(connection, code);
    };
    const std::optional<Ingredient> ingredient = co_await m_database.database().run(std::move(lookup));
    m_feedback.playSuccess();
    if (!screen)
        co_return;
    // The same rule as for products: either the item or the code to prefill is passed, never both.
    if (ingredient)
        screen->openIngredientEditor(IngredientViewModel::fromIngredient(*ingredient), {});
    else
        screen->openIngredientEditor(std::nullopt, code);
}

} // namespace brixo
