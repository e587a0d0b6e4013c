/*
 * Names a caught error for the log by rethrowing it to learn its type, demangling that type and
 * adding the place of the catch. The error must not be null, since rethrowing a null pointer is
 * undefined.
 */
#include "core/services/error_stack.h"

#include <QFileInfo>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace brixo {

namespace {

QString demangled(const std::type_info* type) {
    if (!type)
        return QStringLiteral("unknown type");
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it. On failure the raw
    // type name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type->name());
}

} // namespace

QString errorStack(const std::exception_ptr& error, std::source_location where) {
    const std::type_info* type = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        // The reference keeps the thrown object's dynamic type, so a derived exception is named as
        // itself.
        type = &typeid(caught);
    } catch (...) {
        // Works only inside the handler; it also gives a type for a thrown value that is no
        // std::exception, such as an int.
        type = abi::__cxa_current_exception_type();
    }
    return QStringLiteral("%1 caught in %2 (%3:%4)")
        .arg(demangled(type), QString::fromUtf8(where.function_name()),
             QFileInfo(QString::fromUtf8(where.file_name())).fileName())
        .arg(where.line());
}

} // namespace brixo
