#pragma once

#include "data/providers/expense_category_state.h"
#include "data/records/expense_category.h"
#include "features/expense_categories/expense_category_commands.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The run-long categories, by name, searched on this PC: an empty query lists them all, any other keeps
// those whose name holds it (lower-cased, accents folded). With the count line and the confirmed delete.
class ExpenseCategoriesModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/expense_categories/expense_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ExpenseCategoryState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(brixo::ExpenseCategoryCommands* commands MEMBER m_commands NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY rowsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY rowsChanged)
    Q_PROPERTY(QString error READ error NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY rowsChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        IconCodeRole,
        ColorRole,
    };
    Q_ENUM(Role)

    explicit ExpenseCategoriesModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] ExpenseCategoryState* state() const { return m_state; }
    void setState(ExpenseCategoryState* state);
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] bool loading() const;
    [[nodiscard]] QString error() const;
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool deleting() const { return m_deleting; }
    [[nodiscard]] const std::vector<ExpenseCategory>& rows() const { return m_rows; }

    // The category of a row for the dialog: id, name, createdAt, and iconCode and colorValue when stored.
    [[nodiscard]] Q_INVOKABLE QVariantMap categoryAt(int row) const;
    // deleted() after the deletion; failed(message) leaves the confirmation open.
    Q_INVOKABLE void deleteCategory(const QString& id);

signals:
    void stateChanged();
    void rowsChanged();
    void deletingChanged();
    void deleted();
    void failed(const QString& message);

private:
    void refresh();

    QPointer<ExpenseCategoryState> m_state;
    QPointer<ExpenseCategoryCommands> m_commands;
    QString m_query;
    std::vector<ExpenseCategory> m_rows;
    bool m_deleting = false;
};

// What an expense's category chip shows for a name: the first category of exactly that name (case
// counts) with its icon and colour, else the name's keyword icon and colour; a plain chip while the list
// loads.
class ExpenseCategoryLooks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // {plain, iconCode, color}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap of(brixo::ExpenseCategoryState* state, const QString& name);
};

} // namespace brixo
