#pragma once

#include "core/forms/form_array.h"
#include "core/forms/form_control.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// Named controls, nested groups and arrays with group-level rules. rawValue holds every control, disabled
// ones too, with nested groups as maps and arrays as lists of maps: the form of the value a dirty tracker
// compares.
class FormGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Forms are built in C++")
    Q_PROPERTY(bool valid READ valid NOTIFY statusChanged)

public:
    explicit FormGroup(QObject* parent = nullptr);

    FormControl* addControl(const QString& name, const QVariant& initial = {},
                            std::vector<FormValidator> validators = {});
    FormGroup* addGroup(const QString& name);
    FormArray* addArray(const QString& name);
    void addValidator(GroupValidator validator);

    [[nodiscard]] Q_INVOKABLE brixo::FormControl* control(const QString& name) const;
    [[nodiscard]] Q_INVOKABLE brixo::FormGroup* group(const QString& name) const;
    [[nodiscard]] Q_INVOKABLE brixo::FormArray* array(const QString& name) const;
    // A control, group or array by its dotted path: names of groups and controls, indexes of array lines
    // ("ingredients.0.quantity"); nothing when a part is missing.
    [[nodiscard]] Q_INVOKABLE QObject* find(const QString& path) const;
    [[nodiscard]] QVariantMap rawValue() const;
    [[nodiscard]] bool valid() const;
    Q_INVOKABLE void markAllAsTouched();

signals:
    void valueChanged();
    void statusChanged();

private:
    void runGroupValidators();

    std::vector<std::pair<QString, QObject*>> m_children;
    std::vector<GroupValidator> m_validators;
};

} // namespace brixo
