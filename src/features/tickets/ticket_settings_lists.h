#pragma once

#include "data/records/tax.h"
#include "features/tickets/ticket_generator.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The layout's elements in print order. A new order resets the rows; a switched element or tax changes
// its row in place, so the tiles stay.
class TicketElementsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ticket settings hand it out")

public:
    enum Role { NameRole = Qt::UserRole, LabelRole, IconRole, EnabledRole, SwitchableRole, IsTaxesRole };

    explicit TicketElementsModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void show(const TicketConfig& config);
    // The labels of a new language.
    void relabel();

private:
    std::vector<TicketElement> m_order;
    std::vector<bool> m_enabled;
};

// Every tax with its status and whether its line prints, in list order; a switch changes its row in place.
class TicketTaxRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ticket settings hand it out")

public:
    enum Role { TaxIdRole = Qt::UserRole, TextRole, StatusRole, VisibleRole };

    explicit TicketTaxRowsModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void show(const std::vector<Tax>& taxes, const TicketConfig& config, const QDateTime& now);

private:
    std::vector<Tax> m_taxes;
    std::vector<QString> m_status;
    std::vector<bool> m_visible;
};

// The preview's lines, top to bottom. Lines that keep their kind are changed in place.
class TicketPreviewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ticket settings hand it out")

public:
    enum Kind { Text, Separator, Image, TotalRow, ItemLine };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole,
        TextRole,
        AmountRole,
        PixelSizeRole,
        BoldRole,
        CentredRole,
        SpaceAboveRole,
        ImageRole,
        BrokenRole,
        LeaderRole,
        ElementRole
    };

    explicit TicketPreviewModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void show(TicketDocument document);
    [[nodiscard]] const TicketDocument& document() const { return m_document; }

private:
    TicketDocument m_document;
    QByteArray m_logoBytes;
    // None while the logo's bytes are no image.
    QUrl m_logoSource;
};

} // namespace brixo
