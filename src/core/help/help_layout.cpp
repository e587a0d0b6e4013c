/*
 * Turns the width of the page body into column widths and one wide-or-narrow choice for the help
 * pages.
 */
#include "core/help/help_layout.h"

#include "core/components/breakpoints.h"

#include <algorithm>

namespace brixo {
namespace {

// With the breakpoint at 1024 and a cap of 600, a body of 1300 gives 600 and one of 1000 stays
// 1000.
double cappedWhenExpanded(double bodyWidth, double cap) {
    return bodyWidth >= breakpoints::expanded ? std::min(bodyWidth, cap) : bodyWidth;
}

} // namespace

HelpLayout* HelpLayout::create(QQmlEngine*, QJSEngine*) {
    return new HelpLayout;
}

bool HelpLayout::manualWide(double bodyWidth) {
    return bodyWidth >= breakpoints::medium;
}

double HelpLayout::manualColumnWidth(double bodyWidth) {
    return std::min(bodyWidth, 1200.0);
}

double HelpLayout::legalCardWidth(double bodyWidth) {
    return cappedWhenExpanded(bodyWidth, 600);
}

double HelpLayout::legalDocumentWidth(double bodyWidth) {
    return cappedWhenExpanded(bodyWidth, 720);
}

double HelpLayout::contactColumnWidth(double bodyWidth) {
    return cappedWhenExpanded(bodyWidth, 500);
}

} // namespace brixo
