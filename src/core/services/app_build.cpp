/*
 * Keeps one process-wide text in a function-local static, built on first use; the getter hands out
 * a copy.
 */
#include "core/services/app_build.h"

namespace brixo {
namespace {

QString& stored() {
    static QString number;
    return number;
}

} // namespace

void setAppBuildNumber(const QString& number) {
    stored() = number;
}

QString appBuildNumber() {
    return stored();
}

} // namespace brixo
