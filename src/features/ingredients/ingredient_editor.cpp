#include "features/ingredients/ingredient_editor.h"

#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/catalogue_editing.h"
#include "data/providers/repository_providers.h"
#include "data/records/ingredient.h"
#include "data/repositories/ingredient_repository.h"

#include <array>

namespace brixo::ingredients {

namespace {

constexpr std::array<UnitType, 7> unitOrder{UnitType::g, UnitType::kg,  UnitType::lb,   UnitType::ml,
                                            UnitType::l, UnitType::gal, UnitType::piece};

} // namespace

IngredientEditor::IngredientEditor(QObject* parent)
    : QObject(parent) {
    start(std::nullopt);
}

IngredientEditor::~IngredientEditor() = default;

void IngredientEditor::setServices(CatalogueEditing* services) {
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

FormGroup* IngredientEditor::form() const {
    return m_builder ? m_builder->group() : nullptr;
}

IngredientForm* IngredientEditor::ingredientForm() const {
    return m_builder ? &m_builder->form() : nullptr;
}

DirtyTracker* IngredientEditor::tracker() const {
    return DirtyTracker::forForm(form());
}

QString IngredientEditor::title() const {
    return editing() ? QStringLiteral("Editar Ingrediente") : QStringLiteral("Agregar Ingrediente");
}

QString IngredientEditor::subtitle() const {
    return editing() ? currentL10n().sModificaLosDatosDelIngrediente()
                     : currentL10n().sCompletaLosDatosDelNuevoIngrediente();
}

QString IngredientEditor::saveLabel() const {
    return editing() ? QStringLiteral("Guardar Cambios") : QStringLiteral("Crear Ingrediente");
}

QString IngredientEditor::priceLabel() const {
    return QStringLiteral("Precio por ") + label(ingredientForm()->unit().value_or(UnitType::piece));
}

QString IngredientEditor::unitSuffix() const {
    const std::optional<UnitType> unit = ingredientForm()->unit();
    return unit ? unitAbbreviation(*unit) : QString();
}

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

void IngredientEditor::startStored(const QString& ingredientId) {
    spawn(openStored(ingredientId));
}

void IngredientEditor::start(std::optional<UpsertIngredientParam> param, const QString& prefillCode) {
    ++m_generation;
    m_param = std::move(param);
    m_builder = std::make_unique<IngredientFormBuilder>(
        m_param ? std::optional<IngredientFormModel>(m_param->ingredient) : std::nullopt, this);
    IngredientForm& ingredientForm = m_builder->form();
    if (!m_param && !prefillCode.isEmpty())
        ingredientForm.codeControl()->setValue(prefillCode);
    // The snapshot is taken now, so a prefilled code belongs to the clean state.
    [[maybe_unused]] const DirtyTracker* snapshot = DirtyTracker::forForm(form());
    ingredientForm.unitaryPriceBuyControl()->setValidators(
        {validators::required(), validators::atLeast(0.001)});
    ingredientForm.stockControl()->setValidators({validators::atLeast(0)});
    ingredientForm.stockMinControl()->setValidators({validators::atLeast(0)});
    connect(ingredientForm.unitControl(), &FormControl::valueChanged, this, &IngredientEditor::unitChanged);
    emit formChanged();
    emit unitChanged();
}

void IngredientEditor::chooseUnit(int index) {
    if (index < 0 || index >= static_cast<int>(unitOrder.size()))
        return;
    FormControl* unit = ingredientForm()->unitControl();
    unit->setValue(toName(unitOrder[static_cast<size_t>(index)]));
    unit->setTouched(true);
}

void IngredientEditor::submit() {
    if (m_busy)
        return;
    if (!form()->valid()) {
        form()->markAllAsTouched();
        return;
    }
    if (m_services)
        spawn(save(ingredientForm()->model()));
}

QCoro::Task<> IngredientEditor::save(IngredientFormModel values) {
    QPointer<IngredientEditor> self(this);
    const int generation = m_generation;
    setBusy(true);
    brixo::IngredientForm command;
    command.code = values.code;
    command.description = values.description;
    command.images = values.images;
    command.name = values.name;
    command.stock = values.stock.value_or(0);
    // The stock the editor opened with: the stored stock moves by the difference only.
    command.openedStock = m_param ? m_param->ingredient.stock.value_or(0) : 0;
    command.stockMin = values.stockMin.value_or(0);
    command.unit = values.unit;
    command.unitaryPriceBuy = values.unitaryPriceBuy;
    QString failure;
    try {
        CatalogueCommands& commands = m_services->commands();
        if (m_param)
            co_await commands.updateIngredient(m_param->id, std::move(command));
        else
            co_await commands.createIngredient(std::move(command));
    } catch (...) {
        failure = friendlyErrorMessage(currentL10n(), std::current_exception());
    }
    if (!self || generation != m_generation)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(currentL10n().sErrorErr(failure));
        co_return;
    }
    tracker()->reset();
    emit saved();
}

QCoro::Task<> IngredientEditor::openStored(QString ingredientId) {
    QPointer<IngredientEditor> self(this);
    std::optional<Ingredient> row;
    if (m_services) {
        try {
            auto repository = m_services->repositories().ingredientRepository();
            row = co_await repository->getById(ingredientId);
        } catch (...) {
            row.reset();
        }
    }
    if (!self)
        co_return;
    if (row)
        start(UpsertIngredientParam::fromIngredient(*row));
    else
        start(std::nullopt);
    emit ready();
}

void IngredientEditor::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo::ingredients
