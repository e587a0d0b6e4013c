#pragma once

#include "data/enums/stored_enum.h"
#include "data/records/record_json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace brixo {

// The params of one live query as the client sent them. A value of the wrong kind, a date that does not
// parse or an enumeration name of no value fails the query (std::invalid_argument naming the param).
class QueryParams {
public:
    explicit QueryParams(const Json& params);

    // A key of the read: absent or null is the empty text, so the lookup finds nothing.
    [[nodiscard]] QString key(const char* name) const;
    // A filter: absent or null applies none.
    [[nodiscard]] std::optional<QString> filter(const char* name) const;
    // An ISO-8601 text, local time without a zone; absent or null is no bound.
    [[nodiscard]] std::optional<QDateTime> date(const char* name) const;
    [[nodiscard]] std::optional<bool> flag(const char* name) const;
    // A number, a real cut to its integer part; the fallback when absent or null.
    [[nodiscard]] int limit(int fallback) const;
    // A list of texts; absent or null is the empty list.
    [[nodiscard]] QStringList texts(const char* name) const;
    // By exact, case-sensitive value name; absent or null applies none.
    template <StoredEnum E> [[nodiscard]] std::optional<E> enumeration(const char* name) const {
        const std::optional<QString> text = filter(name);
        if (!text)
            return std::nullopt;
        if (const std::optional<E> value = enumFromName<E>(*text))
            return value;
        fail(name, QStringLiteral("no %1 is named \"%2\"")
                       .arg(QString::fromUtf8(EnumNames<E>::typeName.data(),
                                              qsizetype(EnumNames<E>::typeName.size())),
                            *text));
    }

private:
    // The param's value; none when absent or null.
    [[nodiscard]] const Json* value(const char* name) const;
    [[noreturn]] static void fail(const char* name, const QString& problem);

    const Json& m_params;
};

} // namespace brixo
