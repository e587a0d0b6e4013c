#pragma once

#include "core/forms/form_validators.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// One field of a form: its value, its validators and the error keys they report. Group rules (a
// confirmation that must match) add their key through setExternalError.
class FormControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Form controls are made by their form")
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QStringList errors READ errors NOTIFY statusChanged)
    Q_PROPERTY(QString firstError READ firstError NOTIFY statusChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY statusChanged)
    Q_PROPERTY(bool touched READ touched WRITE setTouched NOTIFY touchedChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit FormControl(QVariant initial = {}, std::vector<FormValidator> validators = {},
                         QObject* parent = nullptr);

    [[nodiscard]] QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    [[nodiscard]] QStringList errors() const;
    [[nodiscard]] QString firstError() const;
    [[nodiscard]] bool valid() const { return errors().isEmpty(); }
    [[nodiscard]] bool touched() const { return m_touched; }
    void setTouched(bool touched);
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setExternalError(const QString& key);
    // Replaces the validators without running them: the control keeps its errors until its value next
    // changes, and only then do the new ones apply.
    void setValidators(std::vector<FormValidator> validators);

signals:
    void valueChanged();
    void statusChanged();
    void touchedChanged();
    void enabledChanged();

private:
    void validate();

    QVariant m_value;
    std::vector<FormValidator> m_validators;
    QStringList m_errors;
    QString m_externalError;
    bool m_touched = false;
    bool m_enabled = true;
};

} // namespace brixo
