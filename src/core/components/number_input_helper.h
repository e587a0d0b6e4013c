#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The number field's C++ side: its edit filter, its reading and its steps.
class NumberInputHelper : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NumberInput)
    QML_SINGLETON

public:
    explicit NumberInputHelper(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE QString filter(const QString& previous, const QString& edited, int decimals) const;
    // The number of a text, or undefined for an empty or unreadable one; whole when integer is set.
    Q_INVOKABLE QVariant parse(const QString& text, bool integer) const;
    Q_INVOKABLE QString text(const QVariant& value, int decimals) const;
    // One step up: no value gives one step.
    Q_INVOKABLE QVariant increment(const QVariant& value, bool integer) const;
    // One step down while the value is at least one step; otherwise the value stays.
    Q_INVOKABLE QVariant decrement(const QVariant& value, bool integer) const;
};

} // namespace brixo
