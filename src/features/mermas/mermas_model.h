#pragma once

#include "core/components/serial_join.h"
#include "core/list_filters/filtered_list_model.h"
#include "core/list_filters/list_filters.h"
#include "features/mermas/merma_rows.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

class MermaFormServices;

// The waste records of the filter's dates, reason and kind, each emission joined with the item names and
// searched on this PC; with the role-gated actions of the list and of the detail, and the delete.
class MermasModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::MermasFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    // The sign-in state, read whenever a menu, sheet or dialog is built, and the waste repository.
    Q_PROPERTY(brixo::MermaFormServices* services READ services WRITE setServices NOTIFY dependenciesChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    explicit MermasModel(QObject* parent = nullptr);
    ~MermasModel() override;

    [[nodiscard]] MermasFilter* filter() const { return m_filter; }
    void setFilter(MermasFilter* filter);
    [[nodiscard]] MermaFormServices* services() const { return m_services; }
    void setServices(MermaFormServices* services);
    [[nodiscard]] SortableTableModel* table() const override;
    [[nodiscard]] bool deleting() const { return m_deleting; }
    [[nodiscard]] const std::vector<MermaListRow>& shown() const;
    // The record of a table row (display order); none for a row out of range.
    [[nodiscard]] std::optional<Merma> mermaAt(int row) const;
    // The record as the list holds it now, searched or not; none once it left the list.
    [[nodiscard]] std::optional<Merma> mermaWithId(const QString& id) const;

    Q_INVOKABLE [[nodiscard]] bool canManage() const;
    // The long press's sheet: "view" for everyone, "edit" and "delete" for admins and managers;
    // each {action, text, icon}.
    Q_INVOKABLE [[nodiscard]] QVariantList quickActions() const;
    // The secondary click's menu: empty for users who cannot manage.
    Q_INVOKABLE [[nodiscard]] QVariantList menuEntries() const;
    // The detail dialog's rows: id, createdAt, reason, type, quantity, description (absent without one);
    // empty once the record left the list.
    Q_INVOKABLE [[nodiscard]] QVariantMap detail(const QString& id) const;
    Q_INVOKABLE [[nodiscard]] QString idAt(int row) const;
    // The delete path: the role refusal as failed(), else confirmationRequested(id).
    Q_INVOKABLE void requestDelete(const QString& id);
    // The confirmed delete; succeeded() or failed() follows, the confirmation open on a failure.
    Q_INVOKABLE void confirmDelete(const QString& id);
    [[nodiscard]] QString filterDescription() const override;

signals:
    void deletingChanged();
    void confirmationRequested(const QString& id);
    void succeeded(const QString& message);
    void failed(const QString& message);

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override { m_join.reset(); }
    bool showSearched(const QString& searchQuery) override;

private:
    static QCoro::Task<> runDelete(QPointer<MermasModel> self);

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<MermasFilter> m_filter;
    QPointer<MermaFormServices> m_services;
    StockItemNameIndex m_names;
    SerialJoin<std::vector<Merma>, StockItemNameLists, std::vector<MermaListRow>> m_join;
    std::vector<MermaListRow> m_joined;
    bool m_deleting = false;
    QString m_deletingId;
};

} // namespace brixo
