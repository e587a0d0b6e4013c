/*
 * Runs one opening of the product editor: it builds the form, keeps the derived prices in step
 * with the recipe and turns the form into a save command. start replaces the form, marks it clean,
 * connects the handlers and spawns the loads, which publish their results after checking that
 * their opening is still current. A recipe change flows through onIngredientsChanged to the buy
 * price, and a buy price change flows on to the suggested sale price until the user types one.
 */
#include "features/products/product_editor.h"

#include "core/components/dirty_tracker.h"
#include "core/components/inventory_item_list_model.h"
#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/catalogue_editing.h"
#include "data/providers/repository_providers.h"
#include "data/records/area.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_category.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_category_repository.h"
#include "data/repositories/product_repository.h"

namespace brixo::products {

namespace {

bool hasValue(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

// The stored product with its recipe, each line's ingredient as stored now.
QCoro::Task<std::optional<ProductViewModel>> productWithRecipe(RepositoryProviders& repositories,
                                                               QString id) {
    // repositories is held by reference across the waits, so it must outlive this task; id is a
    // value and lives in the coroutine frame.
    auto products = repositories.productRepository();
    const std::optional<Product> row = co_await products->getById(id);
    if (!row)
        co_return std::nullopt;
    const std::vector<ProductIngredient> links = co_await products->getIngredientsForProduct(id);
    auto ingredients = repositories.ingredientRepository();
    QList<ProductIngredientsModel> recipe;
    for (const ProductIngredient& link : links) {
        // A line whose ingredient is no longer stored is left out, so it is also missing from the
        // command saved from this recipe.
        const std::optional<Ingredient> ingredient = co_await ingredients->getById(link.ingredientId);
        if (ingredient)
            recipe.append(ProductIngredientsModel::fromProductIngredient(*ingredient, link.quantity));
    }
    co_return ProductViewModel::fromProduct(*row, std::move(recipe));
}

} // namespace

ProductEditor::ProductEditor(QObject* parent)
    : CatalogueEditor(parent)
    , m_ingredientChoices(new InventoryItemListModel(this)) {
    // Opening an empty product here gives form() and productForm() something to return from
    // construction on.
    start(std::nullopt);
}

ProductEditor::~ProductEditor() = default;

FormGroup* ProductEditor::form() const {
    return m_builder ? m_builder->group() : nullptr;
}

ProductForm* ProductEditor::productForm() const {
    return m_builder ? &m_builder->form() : nullptr;
}

CatalogueEditor::Texts ProductEditor::texts() const {
    return {QStringLiteral("Editar Producto"), QStringLiteral("Agregar Producto"),
            currentL10n().sModificaLosDatosDelProducto(), currentL10n().sCompletaLosDatosDelNuevoProducto(),
            QStringLiteral("Crear Producto")};
}

// This text and buyPriceInfo switch on m_hasIngredients, so a change of that flag has to be
// followed by recipeChanged, their notify signal.
QString ProductEditor::buyPriceLabel() const {
    return m_hasIngredients ? currentL10n().sCostoDeProduccion() : currentL10n().sPrecioDeCompra();
}

QString ProductEditor::buyPriceInfo() const {
    return m_hasIngredients ? currentL10n().sSeCalculaAutomaticamenteComoLaSumaDelCosto()
                            : currentL10n().sElPrecioAlQueSeAdquiereElProducto();
}

// Name and unit are copies, but the quantity is the live control: a row edits the form directly,
// and the list need not be built again for it.
QVariantList ProductEditor::recipeLines() const {
    QVariantList lines;
    if (!productForm())
        return lines;
    for (const ProductIngredientFormModelForm& line :
         productForm()->ingredientsProductIngredientFormModelForm()) {
        const ProductIngredientFormModel values = line.rawModel();
        lines.append(
            QVariantMap{{QStringLiteral("name"), values.ingredient.name},
                        // The stored unit name, the same in every language.
                        {QStringLiteral("unit"), toName(values.ingredient.unit)},
                        {QStringLiteral("quantity"), QVariant::fromValue<QObject*>(line.quantityControl())}});
    }
    return lines;
}

void ProductEditor::startNew(const QString& prefillCode) {
    start(std::nullopt, prefillCode);
}

// The variant must hold a ProductViewModel; QVariant::value gives a default-constructed one when
// it cannot convert.
void ProductEditor::startEdit(const QVariant& product) {
    start(UpsertProductParam::fromProductViewModel(product.value<ProductViewModel>()));
}

// The order of steps matters: opening values go in before the clean snapshot, and the handlers are
// connected after both, so that filling the form does not count as an edit by the user.
void ProductEditor::start(std::optional<UpsertProductParam> param, const QString& prefillCode) {
    beginOpening(param.has_value());
    m_param = std::move(param);
    // Assigning the new builder destroys the previous one, which deletes its form group; control
    // pointers from an earlier opening must not be kept.
    m_builder = std::make_unique<ProductFormBuilder>(
        m_param ? std::optional<ProductFormModel>(m_param->product) : std::nullopt, this);
    ProductForm& productForm = m_builder->form();
    if (!m_param) {
        productForm.activeControl()->setValue(true);
        if (!prefillCode.isEmpty())
            productForm.codeControl()->setValue(prefillCode);
    }
    // The opening values belong to the clean state.
    takeCleanSnapshot();
    // The lower bounds are added after the form is built; required is named again so that both
    // prices still demand a value.
    productForm.priceBuyControl()->setValidators({validators::required(), validators::atLeast(0)});
    productForm.priceSellControl()->setValidators({validators::required(), validators::atLeast(0)});
    productForm.stockControl()->setValidators({validators::atLeast(0)});
    productForm.stockMinControl()->setValidators({validators::atLeast(0)});
    // Must be set before the handlers are connected, since onIngredientsChanged compares the next
    // change with these lines.
    m_shownLines = lineQuantities();
    m_hasIngredients = !m_shownLines.isEmpty();
    // A stored sale price counts as the user's own, so no suggestion overwrites it.
    m_userEditedPriceSell = editing();
    m_suggested.reset();
    // An edited product opens with its stored buy price; the cost is worked out anew at the first
    // change in its recipe.
    if (!editing())
        recalculateProductionCost();
    connectForm();
    emit formChanged();
    emit recipeChanged();
    // Without services the form still works, but the choice lists stay as they are and no
    // suggestion is read.
    if (services()) {
        spawn(loadIngredients());
        spawn(loadChoices());
        if (!editing())
            spawn(loadSuggestedPrice());
    }
}

// Runs once per opening, because the controls are new each time.
void ProductEditor::connectForm() {
    ProductForm& productForm = m_builder->form();
    connect(productForm.ingredientsControl(), &FormArray::valueChanged, this,
            &ProductEditor::onIngredientsChanged);
    connect(productForm.priceBuyControl(), &FormControl::valueChanged, this,
            &ProductEditor::recalculateSuggestedPrice);
    FormControl* priceSell = productForm.priceSellControl();
    // Ignores the editor's own writes and an emptied field; a typed value stops the suggestions
    // for the rest of this opening.
    connect(priceSell, &FormControl::valueChanged, this, [this, priceSell] {
        if (!m_writingPriceSell && hasValue(priceSell->value()))
            m_userEditedPriceSell = true;
    });
}

// Lines are told apart by control address, not by count or position, so replacing one line with
// another is seen even though the number stays the same.
QList<const QObject*> ProductEditor::lineQuantities() const {
    QList<const QObject*> quantities;
    for (const ProductIngredientFormModelForm& line :
         productForm()->ingredientsProductIngredientFormModelForm())
        quantities.append(line.quantityControl());
    return quantities;
}

// The cost comes before the comparison, because a typed quantity changes the cost while leaving
// the lines the same.
void ProductEditor::onIngredientsChanged() {
    const QList<const QObject*> lines = lineQuantities();
    recalculateProductionCost();
    // A quantity typed into a line changes no line: the list keeps its rows, and the typing row its focus.
    if (lines == m_shownLines)
        return;
    m_shownLines = lines;
    m_hasIngredients = !lines.isEmpty();
    emit recipeChanged();
}

void ProductEditor::recalculateProductionCost() {
    const QList<ProductIngredientFormModelForm> lines =
        productForm()->ingredientsProductIngredientFormModelForm();
    // Without a recipe the buy price belongs to the user. After the last line is removed it keeps
    // the last computed cost.
    if (lines.isEmpty())
        return;
    double cost = 0;
    for (const ProductIngredientFormModelForm& line : lines) {
        const FormControl* ingredient = line.ingredientControl();
        if (!ingredient || !hasValue(ingredient->value()))
            continue;
        // Two units at 1.5 and half a unit at 4 give 3 + 2 = 5. An empty quantity reads 0 and adds
        // nothing.
        cost += ingredient->value().value<IngredientViewModel>().unitaryPriceBuy * line.rawModel().quantity;
    }
    productForm()->priceBuyControl()->setValue(cost);
}

// Called from two sides, a changed buy price and the arrival of the figures, so either may come
// first.
void ProductEditor::recalculateSuggestedPrice() {
    if (m_userEditedPriceSell || !m_suggested)
        return;
    const double buy = productForm()->priceBuyControl()->value().toDouble();
    const std::optional<double> suggested = suggestedSalePrice(buy, *m_suggested);
    if (!suggested)
        return;
    // Remembered before the write: a suggestion written into a clean form must not by itself make
    // it look edited, while earlier edits must stay dirty.
    const bool wasClean = !tracker()->isDirty();
    // Tells the sale price handler in connectForm that this change is not typed; without it the
    // first suggestion would block all later ones.
    m_writingPriceSell = true;
    productForm()->priceSellControl()->setValue(*suggested);
    m_writingPriceSell = false;
    if (wasClean)
        tracker()->reset();
}

void ProductEditor::setSuggestedPriceData(SuggestedPriceData data) {
    m_suggested = data;
    recalculateSuggestedPrice();
}

void ProductEditor::pickIngredient(int row) {
    if (row < 0 || row >= m_ingredientChoices->rowCount())
        return;
    // The list's items are a variant, so a row holding another kind of item is ignored.
    if (const auto* ingredient = std::get_if<IngredientViewModel>(&m_ingredientChoices->itemAt(row)))
        addIngredient(*ingredient);
}

// Matches by ingredient id. The first pick makes a line with quantity 0, a second sets it to 1 and
// a third to 2; a line whose quantity was cleared restarts at 1.
void ProductEditor::addIngredient(const IngredientViewModel& ingredient) {
    for (const ProductIngredientFormModelForm& line :
         productForm()->ingredientsProductIngredientFormModelForm()) {
        if (line.rawModel().ingredient.id != ingredient.id)
            continue;
        FormControl* quantity = line.quantityControl();
        quantity->setValue(hasValue(quantity->value()) ? quantity->value().toDouble() + 1 : 1.0);
        return;
    }
    productForm()->addIngredientsItem({ingredient, 0});
}

// index is the position in recipeLines, which follows the order of the form array.
void ProductEditor::removeLine(int index) {
    productForm()->ingredientsControl()->removeAt(index);
}

// Expects a valid form: model() logs a warning for an invalid one and still returns values, with
// defaults for what is empty.
CatalogueEditor::SaveCommand ProductEditor::saveCommand() const {
    const ProductFormModel values = productForm()->model();
    brixo::ProductForm command;
    command.active = values.active;
    command.areaId = values.areaId;
    command.categoryId = values.categoryId;
    command.code = values.code;
    command.description = values.description;
    command.images = values.images;
    for (const ProductIngredientFormModel& line : values.ingredients)
        command.ingredients.emplace_back(line.ingredient.id, line.quantity);
    command.name = values.name;
    // Opened at 10 and saved as 12, the command carries stock 12 and openedStock 10, a difference
    // of 2.
    command.stock = values.stock;
    // The stock the editor opened with: the stored stock moves by the difference only.
    command.openedStock = m_param ? m_param->product.stock : 0;
    command.stockMin = values.stockMin;
    command.unitaryPriceBuy = values.priceBuy;
    command.unitaryPriceSell = values.priceSell;
    // Both lambdas capture copies, not this, so the save does not depend on the editor's later
    // state.
    if (m_param)
        return [id = m_param->id, command](CatalogueCommands& commands) {
            return commands.updateProduct(id, command);
        };
    return [command](CatalogueCommands& commands) { return commands.createProduct(command); };
}

QCoro::Task<> ProductEditor::loadIngredients() {
    QPointer<CatalogueEditor> self(this);
    // Noted before the wait, so that a list read for an earlier opening is dropped after a
    // restart.
    const int generation = opening();
    std::vector<Ingredient> rows;
    try {
        auto repository = services()->repositories().ingredientRepository();
        rows = co_await repository->getAll();
    } catch (...) {
        // The section keeps its progress indicator; the recipe stays editable.
        co_return;
    }
    if (!stillCurrent(self, generation))
        co_return;
    std::vector<InventoryItemViewModel> items;
    for (const Ingredient& row : rows)
        items.emplace_back(IngredientViewModel::fromIngredient(row));
    m_ingredientChoices->setItems(std::move(items));
    m_ingredientsLoading = false;
    emit ingredientsLoadingChanged();
}

QCoro::Task<> ProductEditor::loadChoices() {
    QPointer<CatalogueEditor> self(this);
    const int generation = opening();
    // Taken before the first wait: the editor may be gone when it ends.
    auto areasRepository = services()->repositories().areasRepository();
    auto categoriesRepository = services()->repositories().productCategoryRepository();
    QVariantList areas;
    QVariantList categories;
    // Areas are read first: if the categories then fail, the areas already gathered are still
    // published, whereas a failure on the areas skips the categories.
    try {
        const std::vector<Area> activeAreas = co_await areasRepository->getActiveAreas();
        for (const Area& area : activeAreas)
            areas.append(
                QVariantMap{{QStringLiteral("value"), area.id}, {QStringLiteral("name"), area.name}});
        const std::vector<ProductCategory> all = co_await categoriesRepository->getAll();
        for (const ProductCategory& category : all)
            categories.append(
                QVariantMap{{QStringLiteral("value"), category.id}, {QStringLiteral("name"), category.name}});
    } catch (...) {
        // A list that fails to load leaves its dropdown empty; the rest of the form works.
    }
    if (!stillCurrent(self, generation))
        co_return;
    m_areaChoices = std::move(areas);
    m_categoryChoices = std::move(categories);
    emit choicesChanged();
}

QCoro::Task<> ProductEditor::loadSuggestedPrice() {
    QPointer<CatalogueEditor> self(this);
    const int generation = opening();
    SuggestedPriceData data;
    try {
        // Spawned for new products alone, as an edited one keeps its stored sale price.
        data = co_await loadSuggestedPriceData(services()->repositories(), QDateTime::currentDateTime());
    } catch (...) {
        // No suggestion in this opening; the user types the sale price.
        co_return;
    }
    if (stillCurrent(self, generation))
        setSuggestedPriceData(data);
}

// Gives false when the product is not stored or the editor was destroyed during the read. A
// failing read is not caught here and reaches the awaiting caller.
QCoro::Task<bool> ProductEditor::startStoredItem(QString id) {
    QPointer<CatalogueEditor> self(this);
    const std::optional<ProductViewModel> product =
        co_await productWithRecipe(services()->repositories(), id);
    if (!self || !product)
        co_return false;
    start(UpsertProductParam::fromProductViewModel(*product));
    co_return true;
}

} // namespace brixo::products
