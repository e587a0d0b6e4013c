/*
 * Maps the ingredient editor's values to named form controls and back. IngredientFormBuilder
 * creates the group, fills it through formElements and keeps an IngredientForm as the typed view
 * of it. Reading goes through rawModel, which turns empty controls into absent optionals, and
 * writing goes through updateValue. Controls are looked up by name on each access, so the names
 * used in formElements and in the accessors must match.
 */
#include "features/ingredients/ingredient_form.h"

#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "core/logging/app_logger.h"

namespace brixo::ingredients {

namespace {

bool hasValue(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

template <class T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant(*value) : QVariant();
}

std::optional<double> optionalNumber(const FormControl* control) {
    return control && hasValue(control->value()) ? std::optional<double>(control->value().toDouble())
                                                 : std::nullopt;
}

} // namespace

IngredientForm::IngredientForm(FormGroup* form, std::optional<IngredientFormModel> initial)
    : m_form(form)
    , m_initial(std::move(initial)) {}

// Without a model the controls start with invalid variants rather than defaults, so the required
// fields, the price and unit among them, begin as missing instead of as 0 and piece.
void IngredientForm::formElements(FormGroup& form, const std::optional<IngredientFormModel>& model) {
    form.addControl(QStringLiteral("name"), model ? QVariant(model->name) : QVariant(),
                    {validators::required()});
    form.addControl(QStringLiteral("code"), model ? QVariant(model->code) : QVariant(),
                    {validators::required()});
    form.addControl(QStringLiteral("unitaryPriceBuy"), model ? QVariant(model->unitaryPriceBuy) : QVariant(),
                    {validators::required()});
    form.addControl(QStringLiteral("stock"), model ? optionalValue(model->stock) : QVariant());
    form.addControl(QStringLiteral("stockMin"), model ? optionalValue(model->stockMin) : QVariant());
    // Stored as the unit's name, the form in which unit() parses it back.
    form.addControl(QStringLiteral("unit"), model ? QVariant(toName(model->unit)) : QVariant(),
                    {validators::required()});
    form.addControl(QStringLiteral("description"), model ? optionalValue(model->description) : QVariant());
    form.addControl(QStringLiteral("images"),
                    model && model->images ? QVariant::fromValue(*model->images) : QVariant());
}

// Null when the group has been destroyed or has no control of that name; the contains methods rest
// on this.
FormControl* IngredientForm::control(const char* name) const {
    return m_form ? m_form->control(QString::fromLatin1(name)) : nullptr;
}

FormControl* IngredientForm::nameControl() const {
    return control("name");
}
FormControl* IngredientForm::codeControl() const {
    return control("code");
}
FormControl* IngredientForm::unitaryPriceBuyControl() const {
    return control("unitaryPriceBuy");
}
FormControl* IngredientForm::stockControl() const {
    return control("stock");
}
FormControl* IngredientForm::stockMinControl() const {
    return control("stockMin");
}
FormControl* IngredientForm::unitControl() const {
    return control("unit");
}
FormControl* IngredientForm::descriptionControl() const {
    return control("description");
}
FormControl* IngredientForm::imagesControl() const {
    return control("images");
}
bool IngredientForm::containsStock() const {
    return stockControl() != nullptr;
}
bool IngredientForm::containsStockMin() const {
    return stockMinControl() != nullptr;
}
bool IngredientForm::containsDescription() const {
    return descriptionControl() != nullptr;
}
bool IngredientForm::containsImages() const {
    return imagesControl() != nullptr;
}

// Leaves an unset unit visible as nullopt, which the editor shows as index -1, whereas rawModel
// replaces it with piece.
std::optional<UnitType> IngredientForm::unit() const {
    const FormControl* unit = unitControl();
    return unit ? unitTypeFromName(unit->value().toString()) : std::nullopt;
}

// An invalid form is only logged: the values are still returned, with whatever stands in for
// missing ones. Callers that need valid data must check the form first.
IngredientFormModel IngredientForm::model() const {
    if (m_form && !m_form->valid())
        AppLogger::warning(
            QStringLiteral("Avoid calling `model` on invalid form.Possible exceptions for "
                           "non-nullable fields which should be guarded by `required` validator."),
            QStringLiteral("IngredientForm"));
    return rawModel();
}

// Needs the name, code, price, description and images controls to exist, as they are dereferenced
// unchecked. Missing required values come out as an empty text, 0 or piece.
IngredientFormModel IngredientForm::rawModel() const {
    IngredientFormModel model;
    model.name = nameControl()->value().toString();
    model.code = codeControl()->value().toString();
    model.unitaryPriceBuy = unitaryPriceBuyControl()->value().toDouble();
    model.stock = optionalNumber(stockControl());
    model.stockMin = optionalNumber(stockMinControl());
    model.unit = unit().value_or(UnitType::piece);
    // An emptied description becomes absent, not an empty text, so clearing the field gives the
    // same model as never filling it. The image list below follows the same rule.
    if (const QString text = descriptionControl()->value().toString(); !text.isEmpty())
        model.description = text;
    if (const QVariant images = imagesControl()->value(); hasValue(images)) {
        const auto list = images.value<QList<PlatformImage>>();
        if (!list.isEmpty())
            model.images = list;
    }
    return model;
}

// Absent optionals are written as invalid variants, which rawModel reads back as absent. The
// validators stay as they are.
void IngredientForm::updateValue(const IngredientFormModel& model) {
    nameControl()->setValue(model.name);
    codeControl()->setValue(model.code);
    unitaryPriceBuyControl()->setValue(model.unitaryPriceBuy);
    stockControl()->setValue(optionalValue(model.stock));
    stockMinControl()->setValue(optionalValue(model.stockMin));
    unitControl()->setValue(toName(model.unit));
    descriptionControl()->setValue(optionalValue(model.description));
    imagesControl()->setValue(model.images ? QVariant::fromValue(*model.images) : QVariant());
}

// Without an argument the current field values become the initial model, read without the warning
// that model() would log.
void IngredientForm::commitInitial(std::optional<IngredientFormModel> model) {
    m_initial = model ? std::move(model) : std::optional<IngredientFormModel>(rawModel());
}

// The view is built from m_group and m_model, so both must be declared before it in the class. The
// controls can follow in the body because the view looks them up when asked, not when constructed.
IngredientFormBuilder::IngredientFormBuilder(std::optional<IngredientFormModel> model, QObject* owner)
    : m_group(new FormGroup(owner))
    , m_model(std::move(model))
    , m_ingredientForm(m_group, m_model) {
    IngredientForm::formElements(*m_group, m_model);
}

IngredientFormBuilder::~IngredientFormBuilder() {
    // The owner is the group's QObject parent and may have deleted it already. The QPointer is
    // then null and the delete does nothing; otherwise deleting the group here also detaches it
    // from the owner.
    delete m_group.data();
}

void IngredientFormBuilder::rebuild(const std::optional<IngredientFormModel>& model) {
    // Compares with the model last handed in, not with the fields, which is how an equal model
    // leaves typed text in place.
    if (model == m_model)
        return;
    m_model = model;
    // Without a model the fields take IngredientFormModel's defaults, price 0 and unit piece among
    // them, and commitInitial then records the resulting field values as initial.
    m_ingredientForm.updateValue(model.value_or(IngredientFormModel{}));
    m_ingredientForm.commitInitial(model);
}

} // namespace brixo::ingredients
