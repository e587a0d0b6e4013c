#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The counter's display rules for QML: each call hands back what a C++ rule decided.
class PosRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PosRules(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE bool isNarrow(double width) const;
    Q_INVOKABLE QString productCountText(int lineCount) const;
    // The notice of a refused cart name in the current language, or "" for a name that passes.
    Q_INVOKABLE QString cartNameError(const QString& text) const;
    Q_INVOKABLE QString discountChipText(bool active, const QString& typeName, double value) const;
    Q_INVOKABLE double customerListHeight(int count) const;
    // "" for notSent, whose chip shows the localized "not rushed".
    Q_INVOKABLE QString strategyChipText(const QString& strategyName) const;
    // value and productName of each choice for the line, from lines given as maps of productId,
    // productName, areaId, sendStrategy and dependsOnProductId.
    Q_INVOKABLE QVariantList strategyOptions(const QVariantMap& line, const QVariantList& cart) const;
    Q_INVOKABLE QString currentStrategyOption(const QVariantMap& line) const;
    // strategy and dependsOnProductId of a chosen option, or an empty map for none.
    Q_INVOKABLE QVariantMap strategyChoice(const QString& value, const QVariantList& cart) const;
    // The two decimals of a tax rate in its footer label, "IVA (16.00%)".
    Q_INVOKABLE QString taxLabel(const QString& name, double rate) const;
};

} // namespace brixo
