/*
 * Carries one ingredient form from opening to the command that saves it. A new item, a view model
 * or a stored row ends up in start as an optional UpsertIngredientParam, from which a fresh form
 * builder is made. The presence of that param later decides whether saveCommand updates or
 * creates. The unit-dependent texts are worked out from the form's unit control when read, and
 * unitChanged tells QML to read them again.
 */
#include "features/ingredients/ingredient_editor.h"

#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/catalogue_editing.h"
#include "data/providers/repository_providers.h"
#include "data/records/ingredient.h"
#include "data/repositories/ingredient_repository.h"

#include <array>

namespace brixo::ingredients {

namespace {

// A position in this array is the index exchanged with QML: unitLabels lists the array, unitIndex
// searches it and chooseUnit reads from it. Reordering it therefore keeps the three in step, while
// a unit missing here could not be chosen and would show as -1.
constexpr std::array<UnitType, 7> unitOrder{UnitType::g, UnitType::kg,  UnitType::lb,   UnitType::ml,
                                            UnitType::l, UnitType::gal, UnitType::piece};

} // namespace

IngredientEditor::IngredientEditor(QObject* parent)
    : CatalogueEditor(parent) {
    // Opens an empty form straight away, because the unit texts and errorTextOf dereference the
    // form without a null check.
    start(std::nullopt);
}

IngredientEditor::~IngredientEditor() = default;

FormGroup* IngredientEditor::form() const {
    return m_builder ? m_builder->group() : nullptr;
}

IngredientForm* IngredientEditor::ingredientForm() const {
    return m_builder ? &m_builder->form() : nullptr;
}

CatalogueEditor::Texts IngredientEditor::texts() const {
    return {QStringLiteral("Editar Ingrediente"), QStringLiteral("Agregar Ingrediente"),
            currentL10n().sModificaLosDatosDelIngrediente(),
            currentL10n().sCompletaLosDatosDelNuevoIngrediente(), QStringLiteral("Crear Ingrediente")};
}

QString IngredientEditor::priceLabel() const {
    return QStringLiteral("Precio por ") + label(ingredientForm()->unit().value_or(UnitType::piece));
}

QString IngredientEditor::unitSuffix() const {
    const std::optional<UnitType> unit = ingredientForm()->unit();
    return unit ? unitAbbreviation(*unit) : QString();
}

// A kg unit gives 1, its position in unitOrder; no unit takes the same path as one not found and
// gives -1.
int IngredientEditor::unitIndex() const {
    const std::optional<UnitType> unit = ingredientForm()->unit();
    const auto* found = unit ? std::find(unitOrder.begin(), unitOrder.end(), *unit) : unitOrder.end();
    return found == unitOrder.end() ? -1 : static_cast<int>(found - unitOrder.begin());
}

QStringList IngredientEditor::unitLabels() {
    QStringList labels;
    for (const UnitType unit : unitOrder)
        labels.append(label(unit));
    return labels;
}

// The keys are the validators' error names. The same "min" key reads as "positive" for the price,
// whose minimum is 0.001, and as "not negative" for the two stocks, whose minimum is 0.
QVariantMap IngredientEditor::messagesFor(const QString& controlName) const {
    const AppLocalizations& texts = currentL10n();
    if (controlName == QLatin1String("unitaryPriceBuy"))
        return {{QStringLiteral("required"), texts.validationRequired()},
                {QStringLiteral("min"), texts.validationPositive()}};
    if (controlName == QLatin1String("unit"))
        return {{QStringLiteral("required"), texts.sSeleccionaUnaUnidad()}};
    if (controlName == QLatin1String("stock") || controlName == QLatin1String("stockMin"))
        return {{QStringLiteral("min"), texts.validationNonNegative()}};
    return {{QStringLiteral("required"), texts.validationRequired()}};
}

// An untouched control shows nothing, so a newly opened form is not covered in errors. An error
// key without a message gives an invalid variant and so an empty text.
QString IngredientEditor::errorTextOf(const QString& controlName) const {
    const FormControl* control = form()->control(controlName);
    if (!control || !control->touched() || control->valid())
        return {};
    return messagesFor(controlName).value(control->firstError()).toString();
}

void IngredientEditor::startNew(const QString& prefillCode) {
    start(std::nullopt, prefillCode);
}

void IngredientEditor::startEdit(const QVariant& ingredient) {
    start(UpsertIngredientParam::fromIngredientViewModel(ingredient.value<IngredientViewModel>()));
}

void IngredientEditor::start(std::optional<UpsertIngredientParam> param, const QString& prefillCode) {
    beginOpening(param.has_value());
    // Stored before the builder is made, since the builder copies its model from here and
    // saveCommand later needs the id and the opening stock.
    m_param = std::move(param);
    m_builder = std::make_unique<IngredientFormBuilder>(
        m_param ? std::optional<IngredientFormModel>(m_param->ingredient) : std::nullopt, this);
    IngredientForm& ingredientForm = m_builder->form();
    if (!m_param && !prefillCode.isEmpty())
        ingredientForm.codeControl()->setValue(prefillCode);
    // A prefilled code belongs to the clean state.
    takeCleanSnapshot();
    // The form itself asks only for a price to be present; the editor adds the lower bound, so 0
    // is refused and 0.001 accepted.
    ingredientForm.unitaryPriceBuyControl()->setValidators(
        {validators::required(), validators::atLeast(0.001)});
    ingredientForm.stockControl()->setValidators({validators::atLeast(0)});
    ingredientForm.stockMinControl()->setValidators({validators::atLeast(0)});
    // Each start makes a new form group, so the unit control has to be connected again. The
    // signals below are sent by hand because replacing the form changes the unit without a
    // valueChanged from the new control.
    connect(ingredientForm.unitControl(), &FormControl::valueChanged, this, &IngredientEditor::unitChanged);
    emit formChanged();
    emit unitChanged();
}

// An index outside the list, such as the -1 of no selection, leaves the unit alone. Index 2 stores
// the name of lb, because the control holds names that unit() turns back into the enum.
void IngredientEditor::chooseUnit(int index) {
    if (index < 0 || index >= static_cast<int>(unitOrder.size()))
        return;
    FormControl* unit = ingredientForm()->unitControl();
    unit->setValue(toName(unitOrder[static_cast<size_t>(index)]));
    unit->setTouched(true);
}

CatalogueEditor::SaveCommand IngredientEditor::saveCommand() const {
    const IngredientFormModel values = ingredientForm()->model();
    // Qualified because plain IngredientForm means the form view of this namespace, not the
    // command's data type.
    brixo::IngredientForm command;
    command.code = values.code;
    command.description = values.description;
    command.images = values.images;
    command.name = values.name;
    // An item opened with 10 and changed to 12 sends stock 12 and openedStock 10, a difference of
    // 2. An empty field counts as 0 on both sides.
    command.stock = values.stock.value_or(0);
    // The stock the editor opened with: the stored stock moves by the difference only.
    command.openedStock = m_param ? m_param->ingredient.stock.value_or(0) : 0;
    command.stockMin = values.stockMin.value_or(0);
    command.unit = values.unit;
    command.unitaryPriceBuy = values.unitaryPriceBuy;
    if (m_param)
        return [id = m_param->id, command](CatalogueCommands& commands) {
            return commands.updateIngredient(id, command);
        };
    return [command](CatalogueCommands& commands) { return commands.createIngredient(command); };
}

QCoro::Task<bool> IngredientEditor::startStoredItem(QString id) {
    // The editor may be destroyed while the read is suspended, so it is checked before start
    // touches its members. A missing row also returns false and leaves the current form as it was.
    QPointer<CatalogueEditor> self(this);
    auto repository = services()->repositories().ingredientRepository();
    const std::optional<Ingredient> row = co_await repository->getById(id);
    if (!self || !row)
        co_return false;
    start(UpsertIngredientParam::fromIngredient(*row));
    co_return true;
}

} // namespace brixo::ingredients
