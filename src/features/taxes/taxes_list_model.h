#pragma once

#include "core/components/repository_list_model.h"
#include "data/records/tax.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The taxes screen's list, by name as the repository's stream gives them, with the header's counts (the
// active one counts the flag only, whatever the dates), the menu's toggle and the confirmed deletion.
class TaxesListModel : public RepositoryListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        RateTextRole,
        RangeTextRole,
        NoteRole,
        IconCodeRole,
        HasColorRole,
        ColorRole,
        ActiveRole,
    };
    Q_ENUM(Role)

    explicit TaxesListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<Tax>& taxes() const { return m_taxes; }

    // The tax of a row for the dialogs: id, name, rate, rateText, isActive, startDate and endDate (invalid
    // when none), validityText, note, iconCode (default stands in), hasColor, colorValue and color,
    // createdAt.
    [[nodiscard]] Q_INVOKABLE QVariantMap taxAt(int row) const;
    // Writes the tax again with its flag inverted; failed(message) on a failure.
    Q_INVOKABLE void toggleActive(const QString& id);
    // deleted() after the deletion; failed(message) leaves the confirmation open.
    Q_INVOKABLE void deleteTax(const QString& id);

private:
    void followRepositories(RepositoryProviders* repositories) override;

    std::vector<Tax> m_taxes;
};

// The ARGB colour of a stored value.
[[nodiscard]] QColor taxColor(qint64 value);

} // namespace brixo
