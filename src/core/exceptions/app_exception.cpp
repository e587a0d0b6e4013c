/*
 * Builds the errors shown to the user and gives them text, equality and hashes. The factories fill
 * in just the text or the wrapped QVariant that their kind uses, and message, detail, operator==
 * and qHash each choose the part to read by kind. toString builds on message, and what() on
 * toString. deepHash and variantText go through nested lists and maps by calling themselves.
 */
#include "core/exceptions/app_exception.h"

#include "core/l10n/l10n.h"

#include <QStringList>
#include <utility>

namespace brixo {

// The Qt overloads for plain values, next to ours for AppException.
using ::qHash;

namespace {

// Read from the current texts at every call, so a message follows the language it is shown in.
QString localizedMessage(AppException::Kind kind) {
    using K = AppException::Kind;
    const AppLocalizations& t = currentL10n();
    switch (kind) {
    case K::NoStock:
        return t.errNoStock();
    case K::InvalidCredentials:
        return t.errInvalidCredentials();
    case K::Unauthorized:
        return t.errUnauthorized();
    case K::NoOpenWorkingTurn:
        return t.errNoOpenWorkingTurn();
    case K::WorkingTurnMustBeClosed:
        return t.errWorkingTurnMustBeClosed();
    // EntityInUse does not get here from message, which returns the stored text first; Unknown
    // ends at the general text below.
    case K::EntityInUse:
    case K::Unknown:
        break;
    }
    return t.errUnknown();
}

// These are the types deepHash reduces to a double, so one number hashes alike whether it is held
// as an integer or a real.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

} // namespace

AppException::AppException(Kind kind, QString text, QVariant error)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_error(std::move(error)) {}

AppException AppException::noStock() {
    return {Kind::NoStock, {}, {}};
}
AppException AppException::invalidCredentials() {
    return {Kind::InvalidCredentials, {}, {}};
}
AppException AppException::unauthorized() {
    return {Kind::Unauthorized, {}, {}};
}
AppException AppException::noOpenWorkingTurn() {
    return {Kind::NoOpenWorkingTurn, {}, {}};
}
AppException AppException::workingTurnMustBeClosed() {
    return {Kind::WorkingTurnMustBeClosed, {}, {}};
}
AppException AppException::entityInUse(QString message) {
    return {Kind::EntityInUse, std::move(message), {}};
}
AppException AppException::unknown(QVariant error) {
    return {Kind::Unknown, {}, std::move(error)};
}

// The text is copied into a QString, so the new error does not depend on the lifetime of the
// caught one.
AppException AppException::unknown(const std::exception& error) {
    return unknown(QVariant(QString::fromUtf8(error.what())));
}

QString AppException::detail() const {
    switch (m_kind) {
    case Kind::EntityInUse:
        return m_text;
    case Kind::Unknown:
        return variantText(m_error);
    default:
        return {};
    }
}

QString AppException::message() const {
    return m_kind == Kind::EntityInUse ? m_text : localizedMessage(m_kind);
}

QString AppException::toString() const {
    // A wrapped number 5 reads as the general text followed by ": 5".
    if (m_kind == Kind::Unknown)
        return message() + QStringLiteral(": ") + variantText(m_error);
    return message();
}

// The pointer leads into m_what, so it holds until the next what() on this object or the object's
// end. Building the text can allocate, and an exception leaving a noexcept function would end the
// program, hence the literal as a fallback.
const char* AppException::what() const noexcept {
    try {
        m_what = toString().toStdString();
        return m_what.c_str();
    } catch (...) {
        return "AppException";
    }
}

bool operator==(const AppException& a, const AppException& b) {
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case AppException::Kind::EntityInUse:
        return a.m_text == b.m_text;
    case AppException::Kind::Unknown:
        return a.m_error == b.m_error;
    // The remaining kinds carry no data, so the same kind is enough.
    default:
        return true;
    }
}

size_t qHash(const AppException& exception, size_t seed) {
    // The kind's hash seeds the hash of the data, so the kind counts as well as the text or error.
    const size_t kindHash = qHash(static_cast<int>(exception.kind()), seed);
    switch (exception.kind()) {
    case AppException::Kind::EntityInUse:
        // For this kind message() is the stored text that operator== compares, so the hash does
        // not change with the language.
        return qHashMulti(kindHash, exception.message());
    case AppException::Kind::Unknown:
        return deepHash(exception.error(), kindHash);
    default:
        return kindHash;
    }
}

size_t deepHash(const QVariant& value, size_t seed) {
    if (value.isNull())
        return qHash(0, seed);
    if (isNumber(value))
        return qHash(value.toDouble(), seed); // 1 and 1.0 compare equal
    if (isList(value)) {
        // Each element's hash seeds the next, so order counts: [1, 2] hashes 1 and then 2 on top
        // of it, [2, 1] the other way round. An empty list gives the seed back.
        size_t h = seed;
        for (const QVariant& element : value.toList())
            h = deepHash(element, h);
        return h;
    }
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash) {
        // Summed so that the entry order does not matter.
        size_t sum = 0;
        const QVariantHash entries = value.toHash();
        // Each entry is hashed from seed 0, apart from its neighbours; the caller's seed comes in
        // after the sum.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            sum += qHashMulti(0, it.key(), deepHash(it.value()));
        return qHashMulti(seed, sum);
    }
    if (value.typeId() == QMetaType::QString)
        return qHash(value.toString(), seed);
    if (value.typeId() == QMetaType::Bool)
        return qHash(value.toBool(), seed);
    // Other types are hashed by type alone. Two different QDate values therefore share a hash,
    // which costs a lookup extra comparisons but keeps equal values in agreement.
    return qHash(value.typeId(), seed);
}

QString variantText(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isList(value)) {
        QStringList parts;
        for (const QVariant& element : value.toList())
            parts << variantText(element);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash) {
        QStringList parts;
        // A QVariantMap is sorted by key, so the text does not depend on a hash's order: b = 2 and
        // a = 1 read "{a: 1, b: 2}".
        const QVariantMap entries = value.toMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            parts << it.key() + QStringLiteral(": ") + variantText(it.value());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.canConvert<QString>())
        return value.toString();
    // A value without a string form shows its type name rather than an empty text.
    return QString::fromLatin1(value.typeName());
}

} // namespace brixo
