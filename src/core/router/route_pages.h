#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The QML page that a feature shows for a route, by route name, and for each section of the management
// module. A page takes one required property, `scope`, the application facade it reads its services from,
// and an optional `snackbars`; a route or section without a page here shows the shell's placeholder.
class RoutePages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The management module's sections, in the order of its navigation.
    enum ManagementSection {
        Users,
        Customers,
        Suppliers,
        Expenses,
        FixedExpenses,
        ExpenseCategories,
        ProductCategories,
        PaymentMethods,
        Currencies,
        Areas,
        Taxes,
    };
    Q_ENUM(ManagementSection)

    [[nodiscard]] static RoutePages* create(QQmlEngine*, QJSEngine*);

    // An empty URL for a route without a page.
    Q_INVOKABLE [[nodiscard]] static QUrl pageUrl(const QString& routeName);
    // An empty URL for a section without a page.
    Q_INVOKABLE [[nodiscard]] static QUrl managementPageUrl(int section);

private:
    RoutePages() = default;
};

} // namespace brixo
