#pragma once

#include "data/enums/brixo_modules.h"
#include "data/enums/stored_enum.h"
#include "data/records/json_value.h"
#include "data/records/value.h"
#include "network/commands/acting_user.h"
#include "network/commands/operation_data.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace brixo {

// Reads a CRUD command's data into the columns of a companion. Writing a new row, every column gets its
// value or its default. Writing onto a stored row, a column whose key the data lacks is left out of the
// write and keeps its stored value; a key present with null gives the column's empty value or default.
class CrudData {
public:
    CrudData(const Json& data, bool ontoStoredRow);

    [[nodiscard]] const OperationData& read() const { return m_read; }
    // Whether the key is in the data, null included.
    [[nodiscard]] bool contains(std::string_view key) const;
    // Whether the column of that key is written.
    [[nodiscard]] bool writes(std::string_view key) const { return !m_ontoStoredRow || contains(key); }
    [[nodiscard]] bool ontoStoredRow() const { return m_ontoStoredRow; }
    // The key's value, null included; nullptr when absent.
    [[nodiscard]] const Json* find(std::string_view key) const;

    // Any number, truncated toward zero; 0 when absent or null.
    [[nodiscard]] qint64 whole(std::string_view key) const;
    // A number; absent or null fails.
    [[nodiscard]] double requiredReal(std::string_view key) const;
    // An integer or null; a number with a fraction fails.
    [[nodiscard]] std::optional<qint64> optionalWhole(std::string_view key) const;
    // The current time when absent or null; unreadable text fails.
    [[nodiscard]] QDateTime dateOrNow(std::string_view key) const;
    // A present date that cannot be read fails, null included.
    [[nodiscard]] QDateTime requiredDate(std::string_view key) const;
    template <StoredEnum E> [[nodiscard]] E enumeration(std::string_view key, E fallback) const {
        const std::optional<QString> name = m_read.optionalText(key);
        if (!name)
            return fallback;
        if (const std::optional<E> value = enumFromName<E>(*name))
            return *value;
        failValue(key, *name);
    }

    template <class T, class Read> void set(Value<T>& column, std::string_view key, Read value) const {
        if (writes(key))
            column = value();
    }
    void text(Value<QString>& column, std::string_view key) const;
    void optionalText(Value<std::optional<QString>>& column, std::string_view key) const;
    void real(Value<double>& column, std::string_view key, double fallback = 0.0) const;
    void whole(Value<qint64>& column, std::string_view key) const;
    void flag(Value<bool>& column, std::string_view key, bool fallback) const;
    void date(Value<QDateTime>& column, std::string_view key) const;

    // Who acted: on a new row the context's user when there is one, on a stored row its stored value while
    // the context has a user; without one, the data's value.
    void actor(Value<QString>& column, std::string_view key, const std::optional<ActingUser>& user) const;
    void actor(Value<std::optional<QString>>& column, std::string_view key,
               const std::optional<ActingUser>& user) const;

private:
    [[noreturn]] void failValue(std::string_view key, const QString& value) const;

    const Json& m_data;
    OperationData m_read;
    bool m_ontoStoredRow;
};

// Images as base64 texts: none for null or absent, else each decoded in list order.
[[nodiscard]] std::optional<QList<QByteArray>> parseImages(const Json* value);
// Module names: none for null, absent or anything but a list; names that are no module (or no text) are
// dropped, order kept.
[[nodiscard]] std::vector<BrixoModules> parseModules(const Json* value);

} // namespace brixo
