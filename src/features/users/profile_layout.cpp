/*
 * Picks the profile's margin, gap and column count from a width by fixed breakpoints and hands
 * them to QML as a map.
 */
#include "features/users/profile_layout.h"

namespace brixo {

ProfileLayout profileLayout(double width) {
    if (width < 600)
        return {true, 8, 12, 1};
    return {false, 16, 16, width >= 1024 ? 2 : 1};
}

double profileDialogWidth(double windowWidth) {
    // A window of 799 gives 759.05, one of 800 gives 600.
    return windowWidth >= 800 ? 600 : windowWidth * 0.95;
}

QVariantMap ProfileGeometry::layout(double width) const {
    const ProfileLayout rules = profileLayout(width);
    return {{QStringLiteral("compact"), rules.compact},
            {QStringLiteral("margin"), rules.margin},
            {QStringLiteral("gap"), rules.gap},
            {QStringLiteral("columns"), rules.columns}};
}

} // namespace brixo
