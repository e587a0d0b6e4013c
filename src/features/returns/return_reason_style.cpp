/*
 * Turns a stored reason name into what the interface draws for it. Each call parses the name into
 * a ReturnReason, which then selects the text, the badge colour kept in the return rules, or the
 * icon name.
 */
#include "features/returns/return_reason_style.h"

#include "data/enums/labels/enum_labels.h"
#include "data/enums/return_reason.h"
#include "features/returns/return_rules.h"

namespace brixo {
namespace {

ReturnReason reasonOf(const QString& name) {
    return returnReasonFromName(name).value_or(ReturnReason::other);
}

} // namespace

QString ReturnReasonStyle::label(const QString& reason) {
    // Qualified because the member label(const QString&) hides the free function of the same name
    // here.
    return brixo::label(reasonOf(reason));
}

QColor ReturnReasonStyle::color(const QString& reason) {
    return QColor::fromRgba(returnReasonColor(reasonOf(reason)));
}

QString ReturnReasonStyle::icon(const QString& reason) {
    switch (reasonOf(reason)) {
    case ReturnReason::damaged:
        return QStringLiteral("broken_image");
    case ReturnReason::customerRequest:
        return QStringLiteral("person_outline");
    case ReturnReason::error:
        return QStringLiteral("error_outline");
    case ReturnReason::other:
        break;
    }
    return QStringLiteral("more_horiz");
}

} // namespace brixo
