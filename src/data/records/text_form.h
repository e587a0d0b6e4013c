#pragma once

#include "data/converters/sale_tax_breakdown.h"
#include "data/enums/stored_enum.h"
#include "data/records/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace brixo {

// Diagnostic text of field values, as records and companions show them in toString and as the integrity
// error quotes them: empty values as null, reals with their fraction (12.0), enumerations as Type.name.
[[nodiscard]] QString textOf(const QString& value);
[[nodiscard]] QString textOf(qint64 value);
[[nodiscard]] QString textOf(double value);
[[nodiscard]] QString textOf(bool value);
[[nodiscard]] QString textOf(const QDateTime& value);
[[nodiscard]] QString textOf(const SaleTaxBreakdown& value);
[[nodiscard]] QString textOf(const QList<QByteArray>& images);

template <StoredEnum E> [[nodiscard]] QString textOf(E value) {
    return toDiagnosticString(value);
}

template <class T> [[nodiscard]] QString textOf(const std::optional<T>& value) {
    return value ? textOf(*value) : QStringLiteral("null");
}

template <class T> [[nodiscard]] QString textOf(const Value<T>& value) {
    return value.present() ? QStringLiteral("Value(%1)").arg(textOf(value.value()))
                           : QStringLiteral("Value.absent()");
}

// Builds "Type(field: value, field: value)".
class TextForm {
public:
    explicit TextForm(const char* typeName);

    template <class T> TextForm& add(const char* field, const T& value) {
        append(field, textOf(value));
        return *this;
    }

    [[nodiscard]] QString finish() const { return m_text + u')'; }

private:
    void append(const char* field, const QString& valueText);

    QString m_text;
    bool m_first = true;
};

} // namespace brixo
