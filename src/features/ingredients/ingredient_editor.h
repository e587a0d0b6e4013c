#pragma once

#include "data/providers/catalogue_editing.h"
#include "features/ingredients/ingredient_form.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brixo {
class DirtyTracker;
} // namespace brixo

namespace brixo::ingredients {

// One opening of the ingredient editor: its form, the unit-dependent texts and the save. Start it with
// startNew, startEdit or startStored before binding.
class IngredientEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("data/providers/catalogue_editing.h")
    Q_MOC_INCLUDE("core/forms/form_group.h")
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    Q_PROPERTY(brixo::CatalogueEditing* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form NOTIFY formChanged)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY formChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY formChanged)
    Q_PROPERTY(QString priceLabel READ priceLabel NOTIFY unitChanged)
    Q_PROPERTY(QString unitSuffix READ unitSuffix NOTIFY unitChanged)
    Q_PROPERTY(int unitIndex READ unitIndex NOTIFY unitChanged)
    Q_PROPERTY(QStringList unitLabels READ unitLabels CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit IngredientEditor(QObject* parent = nullptr);
    ~IngredientEditor() override;

    [[nodiscard]] CatalogueEditing* services() const { return m_services; }
    void setServices(CatalogueEditing* services);
    [[nodiscard]] FormGroup* form() const;
    [[nodiscard]] DirtyTracker* tracker() const;
    [[nodiscard]] bool editing() const { return m_param.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString saveLabel() const;
    // "Precio por " and the unit's label, the piece's while no unit is chosen.
    [[nodiscard]] QString priceLabel() const;
    // The chosen unit's abbreviation, empty without one.
    [[nodiscard]] QString unitSuffix() const;
    // The unit's place in unitLabels (g, kg, lb, ml, l, gal, piece), -1 without one.
    [[nodiscard]] int unitIndex() const;
    [[nodiscard]] static QStringList unitLabels();
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] IngredientForm* ingredientForm() const;

    // The message of each error key a field shows.
    [[nodiscard]] Q_INVOKABLE QVariantMap messagesFor(const QString& controlName) const;
    // The text a touched control shows now, empty when it is valid.
    [[nodiscard]] Q_INVOKABLE QString errorTextOf(const QString& controlName) const;

    Q_INVOKABLE void startNew(const QString& prefillCode = {});
    // An ingredient of the lists: an IngredientViewModel.
    Q_INVOKABLE void startEdit(const QVariant& ingredient);
    // A stored ingredient by id, read first; ready() tells when. An unknown id starts a new one.
    Q_INVOKABLE void startStored(const QString& ingredientId);
    void start(std::optional<UpsertIngredientParam> param, const QString& prefillCode = {});
    Q_INVOKABLE void chooseUnit(int index);
    // saved() on success; failed(message) otherwise, the values kept. An invalid form shows its errors.
    Q_INVOKABLE void submit();

signals:
    void servicesChanged();
    void formChanged();
    void unitChanged();
    void busyChanged();
    void ready();
    void saved();
    void failed(const QString& message);

private:
    void setBusy(bool busy);
    [[nodiscard]] QCoro::Task<> openStored(QString ingredientId);
    [[nodiscard]] QCoro::Task<> save(IngredientFormModel values);

    QPointer<CatalogueEditing> m_services;
    std::unique_ptr<IngredientFormBuilder> m_builder;
    std::optional<UpsertIngredientParam> m_param;
    bool m_busy = false;
    int m_generation = 0;
};

} // namespace brixo::ingredients
