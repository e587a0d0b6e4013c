#pragma once

#include "core/components/inventory_item_list_model.h"
#include "data/records/server_rows.h"
#include "features/purchases/purchase_lines.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brixo {

class PurchaseDetailModel;
class PurchaseServices;

// The purchase form, new or correcting one purchase: the lines built in memory with the item picker, the
// quantity and unit-price fields and their step buttons, the notes and the total. Saving writes the whole
// purchase through the mode's repository; succeeded() closes the dialog, failed() keeps it as it was.
class PurchaseFormModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/purchases/purchase_services.h")
    Q_MOC_INCLUDE("features/purchases/purchase_detail_model.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PurchaseServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY recordChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY recordChanged)
    // While the catalogue is read; a failed read leaves its text in catalogueError.
    Q_PROPERTY(bool loading READ loading NOTIFY catalogueChanged)
    Q_PROPERTY(QString catalogueError READ catalogueError NOTIFY catalogueChanged)
    Q_PROPERTY(brixo::InventoryItemListModel* choices READ choices CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY fieldsChanged)
    // The chosen ingredient's unit abbreviation; empty for a product or nothing chosen.
    Q_PROPERTY(QString unitText READ unitText NOTIFY fieldsChanged)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY fieldsChanged)
    Q_PROPERTY(QString unitPriceText READ unitPriceText WRITE setUnitPriceText NOTIFY fieldsChanged)
    // A field's message shows once it was edited or an add was tried.
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY fieldsChanged)
    Q_PROPERTY(QString unitPriceError READ unitPriceError NOTIFY fieldsChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY fieldsChanged)
    Q_PROPERTY(QString notesText READ notesText WRITE setNotesText NOTIFY fieldsChanged)
    // Each {name, quantityText, unitPrice, total}.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY linesChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(double total READ total NOTIFY linesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit PurchaseFormModel(QObject* parent = nullptr);

    [[nodiscard]] PurchaseServices* services() const { return m_services; }
    void setServices(PurchaseServices* services);

    // An empty form; the catalogue is read again.
    Q_INVOKABLE void startNew();
    // The purchase with its lines named from `names`; the catalogue is read again.
    void startEdit(const PurchaseWithItems& purchase, const QHash<QString, QString>& names);
    // What the detail dialog shows, when it holds a purchase.
    Q_INVOKABLE void startEditFrom(brixo::PurchaseDetailModel* detail);
    // A row's edit: the purchase is read, then editReady(); nothing when it is gone.
    Q_INVOKABLE void startEditOf(const QString& id);

    [[nodiscard]] bool editing() const { return m_edited.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString catalogueError() const { return m_catalogueError; }
    [[nodiscard]] InventoryItemListModel* choices() { return &m_choices; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    // Any change of the search text drops the chosen item.
    void setSearchText(const QString& text);
    [[nodiscard]] bool hasSelection() const { return m_selected.has_value(); }
    [[nodiscard]] QString unitText() const;
    [[nodiscard]] QString quantityText() const { return m_quantityText; }
    // The field keeps the longest leading part of the entry that is a number of at most two decimals.
    void setQuantityText(const QString& text);
    [[nodiscard]] QString unitPriceText() const { return m_unitPriceText; }
    void setUnitPriceText(const QString& text);
    [[nodiscard]] QString quantityError() const;
    [[nodiscard]] QString unitPriceError() const;
    [[nodiscard]] bool canAdd() const;
    [[nodiscard]] QString notesText() const { return m_notesText; }
    void setNotesText(const QString& text);
    [[nodiscard]] QVariantList lines() const;
    [[nodiscard]] int lineCount() const { return int(m_lines.size()); }
    [[nodiscard]] const std::vector<PurchaseLineDraft>& draftLines() const { return m_lines; }
    [[nodiscard]] double total() const { return purchaseTotal(m_lines); }
    [[nodiscard]] bool dirty() const;
    [[nodiscard]] bool saving() const { return m_saving; }

    // The picker's choice, a row of `choices`: its name becomes the search text, its buying price the unit
    // price with two decimals.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void stepUp();
    Q_INVOKABLE void stepDown();
    Q_INVOKABLE void addLine();
    Q_INVOKABLE void removeLine(int index);
    Q_INVOKABLE void submit();

signals:
    void servicesChanged();
    void recordChanged();
    void catalogueChanged();
    void fieldsChanged();
    void linesChanged();
    void savingChanged();
    void editReady();
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    struct Pick {
        PurchasePick item;
        std::optional<UnitType> unit;
    };

    void reset(std::optional<Purchase> edited, std::vector<PurchaseLineDraft> lines, QString notes);
    void clearAddSection();
    void setSaving(bool saving);
    static QCoro::Task<> readCatalogue(QPointer<PurchaseFormModel> self, int generation);
    static QCoro::Task<> readForEdit(QPointer<PurchaseFormModel> self, QString id);
    static QCoro::Task<> save(QPointer<PurchaseFormModel> self);

    QPointer<PurchaseServices> m_services;
    InventoryItemListModel m_choices;
    std::optional<Purchase> m_edited;
    std::vector<PurchaseLineDraft> m_lines;
    std::optional<Pick> m_selected;
    QString m_searchText;
    QString m_quantityText = QStringLiteral("1");
    QString m_unitPriceText;
    QString m_notesText;
    QString m_cleanNotes;
    bool m_quantityTouched = false;
    bool m_priceTouched = false;
    bool m_marked = false;
    bool m_loading = false;
    bool m_saving = false;
    QString m_catalogueError;
    int m_generation = 0;
};

} // namespace brixo
