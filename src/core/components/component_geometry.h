#pragma once

#include <QObject>
#include <QRectF>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The geometry and threshold rules for QML: each call hands back what a C++ rule decided.
class ComponentGeometry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Geometry)
    QML_SINGLETON

public:
    enum DialogSizeClass { Small, Medium, Large, ExtraLarge };
    Q_ENUM(DialogSizeClass)

    explicit ComponentGeometry(QObject* parent = nullptr)
        : QObject(parent) {}

    // width, maxHeight, sideMargin, verticalMargin, cornerRadius, titleFontSize
    Q_INVOKABLE QVariantMap dialog(int sizeClass, double windowWidth, double windowHeight) const;
    Q_INVOKABLE int appDialogSize(double windowWidth) const;
    // parentMaxHeight < 0: the parent allows any height.
    Q_INVOKABLE double scrollableMaxHeight(double windowHeight, double parentMaxHeight) const;
    Q_INVOKABLE QVariantMap rangeDialog(double windowWidth) const;
    Q_INVOKABLE QVariantList kpiRowSizes(int tileCount, double width) const;
    Q_INVOKABLE QVariantList expenseKpiRowSizes(double width) const;
    Q_INVOKABLE QVariantList transactionKpiRowSizes(int cardCount, double width) const;
    Q_INVOKABLE bool floatingButtonExtended(double width) const;
    Q_INVOKABLE bool filtersBarFull(double width) const;
    Q_INVOKABLE bool filterToggleIsChip(double windowWidth) const;
    Q_INVOKABLE bool filterPanelOneRow(double panelWidth) const;
    // toRight, width; an empty box opens to the right.
    Q_INVOKABLE QVariantMap infoPopup(const QRectF& iconBox, double windowWidth) const;
    Q_INVOKABLE QVariantMap itemGrid(double width) const;
    Q_INVOKABLE QVariantList tableColumnWidths(const QVariantList& baseWidths, double tableWidth) const;
    Q_INVOKABLE double resizedColumnWidth(double baseWidth, double delta) const;
    // Up to two initials of a name, upper-cased ("Ana María" gives "AM").
    Q_INVOKABLE QString initials(const QString& name) const;
    // A file URL when a file exists at the path, else an empty URL.
    Q_INVOKABLE QUrl avatarSource(const QString& path) const;
};

} // namespace brixo
