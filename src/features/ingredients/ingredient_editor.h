#pragma once

#include "features/catalogue_editing/catalogue_editor.h"
#include "features/ingredients/ingredient_form.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brixo::ingredients {

// One opening of the ingredient editor: its form, the unit-dependent texts and the save. Start it with
// startNew, startEdit (an IngredientViewModel) or startStored before binding.
class IngredientEditor : public CatalogueEditor {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString priceLabel READ priceLabel NOTIFY unitChanged)
    Q_PROPERTY(QString unitSuffix READ unitSuffix NOTIFY unitChanged)
    Q_PROPERTY(int unitIndex READ unitIndex NOTIFY unitChanged)
    Q_PROPERTY(QStringList unitLabels READ unitLabels CONSTANT)

public:
    explicit IngredientEditor(QObject* parent = nullptr);
    ~IngredientEditor() override;

    [[nodiscard]] FormGroup* form() const override;
    // "Precio por " and the unit's label, the piece's while no unit is chosen.
    [[nodiscard]] QString priceLabel() const;
    // The chosen unit's abbreviation, empty without one.
    [[nodiscard]] QString unitSuffix() const;
    // The unit's place in unitLabels (g, kg, lb, ml, l, gal, piece), -1 without one.
    [[nodiscard]] int unitIndex() const;
    [[nodiscard]] static QStringList unitLabels();
    [[nodiscard]] IngredientForm* ingredientForm() const;

    // The message of each error key a field shows.
    [[nodiscard]] Q_INVOKABLE QVariantMap messagesFor(const QString& controlName) const;
    // The text a touched control shows now, empty when it is valid.
    [[nodiscard]] Q_INVOKABLE QString errorTextOf(const QString& controlName) const;

    void startNew(const QString& prefillCode = {}) override;
    void startEdit(const QVariant& ingredient) override;
    void start(std::optional<UpsertIngredientParam> param, const QString& prefillCode = {});
    Q_INVOKABLE void chooseUnit(int index);

signals:
    void unitChanged();

protected:
    [[nodiscard]] Texts texts() const override;
    [[nodiscard]] QCoro::Task<bool> startStoredItem(QString id) override;
    [[nodiscard]] SaveCommand saveCommand() const override;

private:
    std::unique_ptr<IngredientFormBuilder> m_builder;
    std::optional<UpsertIngredientParam> m_param;
};

} // namespace brixo::ingredients
