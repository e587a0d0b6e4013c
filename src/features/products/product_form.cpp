/*
 * Maps a product form group to typed models and back. ProductFormBuilder creates the group and has
 * formElements fill it with controls; ProductForm then looks the controls up by name, reads them
 * into a ProductFormModel or writes one into them. Recipe lines are groups inside one array,
 * reached through small views that hold a position rather than a pointer. The controls must be in
 * place before values are read or written.
 */
#include "features/products/product_form.h"

#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "core/logging/app_logger.h"

namespace brixo::products {

namespace {

// Shared by formElements, path and ingredientsControl, which have to agree on the name for a line
// to be found.
const QString ingredientsKey = QStringLiteral("ingredients");

// A missing text becomes an invalid variant, the same empty state a control has when the form is
// built without a model.
QVariant textValue(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

// The reverse of textValue, except that an empty text also becomes nullopt: clearing the
// description field saves as no description.
std::optional<QString> optionalText(const FormControl* control) {
    if (!control)
        return std::nullopt;
    const QString text = control->value().toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool hasValue(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

// Only warns; the callers go on and return the raw values.
void logInvalid(const QString& logger) {
    AppLogger::warning(
        QStringLiteral("Avoid calling `model` on invalid form.Possible exceptions for non-nullable "
                       "fields which should be guarded by `required` validator."),
        logger);
}

// Used both for the lines of the opening model and for lines added later, so that the two get the
// same controls and validators.
void addLineControls(FormGroup& line, const std::optional<ProductIngredientFormModel>& model) {
    line.addControl(QStringLiteral("ingredient"), model ? QVariant::fromValue(model->ingredient) : QVariant(),
                    {validators::required()});
    // A negative quantity would make every sale give stock back to the ingredient.
    line.addControl(QStringLiteral("quantity"), model ? QVariant(model->quantity) : QVariant(),
                    {validators::required(), validators::min(0)});
}

} // namespace

ProductIngredientFormModelForm::ProductIngredientFormModelForm(FormGroup* form, int index)
    : m_form(form)
    , m_index(index) {}

// For index 2 this gives "ingredients.2".
QString ProductIngredientFormModelForm::path() const {
    return ingredientsKey + u'.' + QString::number(m_index);
}

// Null when the form has been deleted or the path leads to no group; the control getters pass that
// null on.
FormGroup* ProductIngredientFormModelForm::currentForm() const {
    return m_form ? qobject_cast<FormGroup*>(m_form->find(path())) : nullptr;
}

FormControl* ProductIngredientFormModelForm::ingredientControl() const {
    FormGroup* line = currentForm();
    return line ? line->control(QStringLiteral("ingredient")) : nullptr;
}

FormControl* ProductIngredientFormModelForm::quantityControl() const {
    FormGroup* line = currentForm();
    return line ? line->control(QStringLiteral("quantity")) : nullptr;
}

ProductIngredientFormModel ProductIngredientFormModelForm::model() const {
    if (const FormGroup* line = currentForm(); line && !line->valid())
        logInvalid(QStringLiteral("ProductIngredientFormModelForm"));
    return rawModel();
}

// A missing line or control leaves the default of its field, so a view that has outlived its line
// can still be read.
ProductIngredientFormModel ProductIngredientFormModelForm::rawModel() const {
    ProductIngredientFormModel line;
    if (const FormControl* ingredient = ingredientControl())
        line.ingredient = ingredient->value().value<IngredientViewModel>();
    if (const FormControl* quantity = quantityControl())
        line.quantity = quantity->value().toDouble();
    return line;
}

// Adds no controls itself; formElements has to run on the same group before the values are used.
ProductForm::ProductForm(FormGroup* form, std::optional<ProductFormModel> initial)
    : m_form(form)
    , m_initial(std::move(initial)) {}

void ProductForm::formElements(FormGroup& form, const std::optional<ProductFormModel>& model) {
    // Takes an accessor instead of a value, so the field is read only when there is a model;
    // otherwise the control starts empty.
    const auto value = [&model](auto field) { return model ? QVariant(field(*model)) : QVariant(); };
    form.addControl(QStringLiteral("name"), value([](const auto& m) { return m.name; }),
                    {validators::required()});
    form.addControl(QStringLiteral("code"), value([](const auto& m) { return m.code; }),
                    {validators::required()});
    form.addControl(QStringLiteral("priceBuy"), value([](const auto& m) { return m.priceBuy; }),
                    {validators::required()});
    form.addControl(QStringLiteral("priceSell"), value([](const auto& m) { return m.priceSell; }),
                    {validators::required()});
    // Neither stock field is required: a product can be saved with them empty, and they then read
    // 0.
    form.addControl(QStringLiteral("stock"), value([](const auto& m) { return m.stock; }));
    form.addControl(QStringLiteral("stockMin"), value([](const auto& m) { return m.stockMin; }));
    form.addControl(QStringLiteral("description"), model ? textValue(model->description) : QVariant());
    // Stored as QList<PlatformImage>, the exact type rawModel asks the variant for; another type
    // would read back as no images.
    form.addControl(QStringLiteral("images"),
                    model && model->images ? QVariant::fromValue(*model->images) : QVariant());
    form.addControl(QStringLiteral("areaId"), model ? textValue(model->areaId) : QVariant());
    form.addControl(QStringLiteral("categoryId"), model ? textValue(model->categoryId) : QVariant());
    form.addControl(QStringLiteral("active"), value([](const auto& m) { return m.active; }),
                    {validators::required()});
    // The array is made even without a model, so that addIngredientsItem has somewhere to put the
    // first line of a new product.
    FormArray* lines = form.addArray(ingredientsKey);
    if (model)
        for (const ProductIngredientFormModel& line : model->ingredients)
            lines->appendGroup([&line](FormGroup& group) { addLineControls(group, line); });
}

FormControl* ProductForm::control(const char* name) const {
    return m_form ? m_form->control(QString::fromLatin1(name)) : nullptr;
}

FormControl* ProductForm::nameControl() const {
    return control("name");
}
FormControl* ProductForm::codeControl() const {
    return control("code");
}
FormControl* ProductForm::priceBuyControl() const {
    return control("priceBuy");
}
FormControl* ProductForm::priceSellControl() const {
    return control("priceSell");
}
FormControl* ProductForm::stockControl() const {
    return control("stock");
}
FormControl* ProductForm::stockMinControl() const {
    return control("stockMin");
}
FormControl* ProductForm::descriptionControl() const {
    return control("description");
}
FormControl* ProductForm::imagesControl() const {
    return control("images");
}
FormControl* ProductForm::areaIdControl() const {
    return control("areaId");
}
FormControl* ProductForm::categoryIdControl() const {
    return control("categoryId");
}
FormControl* ProductForm::activeControl() const {
    return control("active");
}
// Like the three checks below, this tells whether the control exists, not whether it has a value:
// formElements adds it for an empty field too.
bool ProductForm::containsDescription() const {
    return descriptionControl() != nullptr;
}
bool ProductForm::containsImages() const {
    return imagesControl() != nullptr;
}
bool ProductForm::containsAreaId() const {
    return areaIdControl() != nullptr;
}
bool ProductForm::containsCategoryId() const {
    return categoryIdControl() != nullptr;
}

FormArray* ProductForm::ingredientsControl() const {
    return m_form ? m_form->array(ingredientsKey) : nullptr;
}

// Builds new views in array order; a form that is gone gives an empty list.
QList<ProductIngredientFormModelForm> ProductForm::ingredientsProductIngredientFormModelForm() const {
    QList<ProductIngredientFormModelForm> lines;
    const FormArray* array = ingredientsControl();
    for (int i = 0; array && i < array->count(); ++i)
        lines.append(ProductIngredientFormModelForm(m_form, i));
    return lines;
}

ProductFormModel ProductForm::model() const {
    if (m_form && !m_form->valid())
        logInvalid(QStringLiteral("ProductForm"));
    return rawModel();
}

// Reads the current values without checking validity or logging. Name, code, prices, stocks and
// active are dereferenced directly, so their controls must exist; the optional fields may be
// absent.
ProductFormModel ProductForm::rawModel() const {
    ProductFormModel model;
    model.name = nameControl()->value().toString();
    model.code = codeControl()->value().toString();
    model.priceBuy = priceBuyControl()->value().toDouble();
    model.priceSell = priceSellControl()->value().toDouble();
    model.stock = stockControl()->value().toLongLong();
    model.stockMin = stockMinControl()->value().toLongLong();
    model.description = optionalText(descriptionControl());
    if (const FormControl* images = imagesControl(); images && hasValue(images->value())) {
        // An empty list is stored as no images, so removing the last image gives the same model as
        // never having had one.
        const auto list = images->value().value<QList<PlatformImage>>();
        if (!list.isEmpty())
            model.images = list;
    }
    model.areaId = optionalText(areaIdControl());
    model.categoryId = optionalText(categoryIdControl());
    const QVariant active = activeControl()->value();
    model.active = hasValue(active) ? active.toBool() : true;
    for (const ProductIngredientFormModelForm& line : ingredientsProductIngredientFormModelForm())
        model.ingredients.append(line.rawModel());
    return model;
}

// Every write goes through setValue, so connected handlers run while the form still holds a mix of
// old and new values.
void ProductForm::updateValue(const ProductFormModel& model) {
    nameControl()->setValue(model.name);
    codeControl()->setValue(model.code);
    priceBuyControl()->setValue(model.priceBuy);
    priceSellControl()->setValue(model.priceSell);
    stockControl()->setValue(model.stock);
    stockMinControl()->setValue(model.stockMin);
    descriptionControl()->setValue(textValue(model.description));
    imagesControl()->setValue(model.images ? QVariant::fromValue(*model.images) : QVariant());
    areaIdControl()->setValue(textValue(model.areaId));
    categoryIdControl()->setValue(textValue(model.categoryId));
    activeControl()->setValue(model.active);
    // Cleared first, as the loop appends. The lines become new groups with new controls, even
    // where the ingredient is unchanged.
    ingredientsControl()->clear();
    for (const ProductIngredientFormModel& line : model.ingredients)
        addIngredientsItem(line);
}

// Records the initial model without touching a control. Without an argument the form's present
// values are taken.
void ProductForm::commitInitial(std::optional<ProductFormModel> model) {
    m_initial = model ? std::move(model) : std::optional<ProductFormModel>(rawModel());
}

void ProductForm::addIngredientsItem(const ProductIngredientFormModel& line) {
    // The lambda refers to the caller's line, so the group has to be filled before appendGroup
    // returns.
    ingredientsControl()->appendGroup([&line](FormGroup& group) { addLineControls(group, line); });
}

// The initializers rely on the declaration order in the class: m_productForm is built from m_group
// and m_model, which must come before it.
ProductFormBuilder::ProductFormBuilder(std::optional<ProductFormModel> model, QObject* owner)
    : m_group(new FormGroup(owner))
    , m_model(std::move(model))
    , m_productForm(m_group, m_model) {
    ProductForm::formElements(*m_group, m_model);
}

ProductFormBuilder::~ProductFormBuilder() {
    // The owner may have deleted its child already; the QPointer is then null and the delete does
    // nothing.
    delete m_group.data();
}

void ProductFormBuilder::rebuild(const std::optional<ProductFormModel>& model) {
    // Compares with the last model passed in, not with the form. If the name was "A" and the user
    // typed "B", passing the "A" model again leaves "B" in place.
    if (model == m_model)
        return;
    m_model = model;
    // Without a model the fields get the values of a default ProductFormModel, and commitInitial
    // then takes the initial model from the form.
    m_productForm.updateValue(model.value_or(ProductFormModel{}));
    m_productForm.commitInitial(model);
}

} // namespace brixo::products
