#pragma once

#include "data/records/merma.h"
#include "features/mermas/mermas_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class MermaFormServices;

// A quantity as typed: digits, at most one point and at most two decimals; any other edit is refused.
[[nodiscard]] bool acceptsQuantityText(const QString& text);
// The quantity field's message, empty when it is valid: above 0, and whole for a product.
[[nodiscard]] QString quantityMessage(const QString& text, StockEntityType type);

// The waste form, new or editing one record. Saving checks the quantity, the item, the user and (for an
// edit) the role, then writes through the mode's waste repository; succeeded() closes the dialog, failed()
// leaves it open with its contents.
class MermaFormModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/mermas/merma_form_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::MermaFormServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY recordChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY recordChanged)
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType NOTIFY fieldsChanged)
    Q_PROPERTY(QString entityId READ entityId NOTIFY fieldsChanged)
    Q_PROPERTY(QString entityName READ entityName NOTIFY fieldsChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY fieldsChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY fieldsChanged)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY fieldsChanged)
    Q_PROPERTY(QString notesText READ notesText WRITE setNotesText NOTIFY fieldsChanged)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY fieldsChanged)
    Q_PROPERTY(QString pickerLabel READ pickerLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString pickerPlaceholder READ pickerPlaceholder NOTIFY fieldsChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit MermaFormModel(QObject* parent = nullptr);

    [[nodiscard]] MermaFormServices* services() const { return m_services; }
    void setServices(MermaFormServices* services);

    // A new record: damaged, a product, nothing chosen.
    Q_INVOKABLE void startNew();
    // The record as stored; its item's name and unit are looked up on this PC's database.
    void startEdit(const Merma& merma);
    // The record of that id as the list holds it now; false, and nothing started, once it left the list.
    Q_INVOKABLE bool startEditFrom(brixo::MermasModel* list, const QString& id);

    [[nodiscard]] bool editing() const { return m_original.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool canDelete() const;
    [[nodiscard]] QString entityType() const;
    void setEntityType(const QString& type);
    [[nodiscard]] QString entityId() const { return m_entityId.value_or(QString()); }
    [[nodiscard]] QString entityName() const { return m_entityName.value_or(QString()); }
    [[nodiscard]] QString unitText() const { return m_unitText.value_or(QString()); }
    [[nodiscard]] QString reason() const;
    void setReason(const QString& reason);
    [[nodiscard]] QString quantityText() const { return m_quantityText; }
    // A text the filter refuses leaves the field as it was.
    void setQuantityText(const QString& text);
    [[nodiscard]] QString notesText() const { return m_notesText; }
    void setNotesText(const QString& text);
    [[nodiscard]] QString quantityError() const { return m_quantityError; }
    [[nodiscard]] QString pickerLabel() const;
    [[nodiscard]] QString pickerPlaceholder() const;
    [[nodiscard]] bool dirty() const;
    [[nodiscard]] bool saving() const { return m_saving; }

    // The picker's choice: its id, name and unit text.
    Q_INVOKABLE void chooseItem(const QString& id, const QString& name, const QString& unitText);
    Q_INVOKABLE void submit();
    // The confirmed delete of the edited record.
    Q_INVOKABLE void confirmDelete();

signals:
    void servicesChanged();
    void recordChanged();
    void fieldsChanged();
    void savingChanged();
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    void reset(StockEntityType type, MermaReason reason);
    void setSaving(bool saving);
    static QCoro::Task<> save(QPointer<MermaFormModel> self, double quantity);
    static QCoro::Task<> removeRecord(QPointer<MermaFormModel> self);
    static QCoro::Task<> lookUpName(QPointer<MermaFormModel> self);

    QPointer<MermaFormServices> m_services;
    std::optional<Merma> m_original;
    StockEntityType m_entityType = StockEntityType::product;
    MermaReason m_reason = MermaReason::damaged;
    std::optional<QString> m_entityId;
    std::optional<QString> m_entityName;
    std::optional<QString> m_unitText;
    QString m_quantityText;
    QString m_notesText;
    QString m_initialQuantityText;
    QString m_initialNotesText;
    QString m_quantityError;
    bool m_marked = false;
    bool m_saving = false;
    int m_lookup = 0;
};

} // namespace brixo
