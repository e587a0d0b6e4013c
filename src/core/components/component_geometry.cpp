/*
 * Carries layout questions from QML to the C++ rules and their answers back as types that QML
 * reads: maps for several values, lists for row sizes and widths. Nothing is kept between calls,
 * so a binding gets a new answer only when it calls again with new arguments. The map keys are the
 * names QML reads, so a key renamed here must be renamed there too. The same object also derives
 * initials and avatar URLs.
 */
#include "core/components/component_geometry.h"

#include "core/components/avatar_files.h"
#include "core/components/dialog_geometry.h"
#include "core/components/layout_policy.h"

namespace brixo {

QVariantMap ComponentGeometry::dialog(int sizeClass, double windowWidth, double windowHeight) const {
    // The cast checks nothing: sizeClass has to be a DialogSizeClass value, and the numbers of
    // that enum have to agree with those of DialogSize.
    const auto g = dialogGeometry(static_cast<DialogSize>(sizeClass), windowWidth, windowHeight);
    return {{QStringLiteral("width"), g.width},
            {QStringLiteral("maxHeight"), g.maxHeight},
            {QStringLiteral("sideMargin"), g.sideMargin},
            {QStringLiteral("verticalMargin"), g.verticalMargin},
            {QStringLiteral("cornerRadius"), g.cornerRadius},
            {QStringLiteral("titleFontSize"), g.titleFontSize}};
}

int ComponentGeometry::appDialogSize(double windowWidth) const {
    // The qualifier is needed: inside the class the plain name finds this member, not the rule in
    // the namespace. The same holds for the other calls written with brixo::.
    return static_cast<int>(brixo::appDialogSize(windowWidth));
}

double ComponentGeometry::scrollableMaxHeight(double windowHeight, double parentMaxHeight) const {
    // Only a negative height means no limit; 0 is passed on as a real limit.
    return brixo::scrollableMaxHeight(
        windowHeight, parentMaxHeight < 0 ? std::nullopt : std::optional<double>(parentMaxHeight));
}

QVariantMap ComponentGeometry::rangeDialog(double windowWidth) const {
    const auto g = rangeDialogGeometry(windowWidth);
    return {{QStringLiteral("maxWidth"), g.maxWidth}, {QStringLiteral("maxHeight"), g.maxHeight}};
}

namespace {
QVariantList variants(const QList<int>& sizes) {
    QVariantList rows;
    for (const int size : sizes)
        rows.append(size);
    return rows;
}
} // namespace

QVariantList ComponentGeometry::kpiRowSizes(int tileCount, double width) const {
    return variants(brixo::kpiRowSizes(tileCount, width));
}

QVariantList ComponentGeometry::expenseKpiRowSizes(double width) const {
    return variants(brixo::expenseKpiRowSizes(width));
}

QVariantList ComponentGeometry::transactionKpiRowSizes(int cardCount, double width) const {
    return variants(brixo::transactionKpiRowSizes(cardCount, width));
}

bool ComponentGeometry::floatingButtonExtended(double width) const {
    return brixo::floatingButtonExtended(width);
}

bool ComponentGeometry::filtersBarFull(double width) const {
    return brixo::filtersBarFull(width);
}

bool ComponentGeometry::filterToggleIsChip(double windowWidth) const {
    return brixo::filterToggleIsChip(windowWidth);
}

bool ComponentGeometry::filterPanelOneRow(double panelWidth) const {
    return brixo::filterPanelOneRow(panelWidth);
}

QVariantMap ComponentGeometry::infoPopup(const QRectF& iconBox, double windowWidth) const {
    // A box with no width or no height counts as no box at all, and the rule then places the popup
    // without an anchor.
    const auto placement =
        infoPopupPlacement(iconBox.isEmpty() ? std::nullopt : std::optional<QRectF>(iconBox), windowWidth);
    return {{QStringLiteral("toRight"), placement.toRight}, {QStringLiteral("width"), placement.width}};
}

QVariantMap ComponentGeometry::itemGrid(double width) const {
    const auto layout = itemGridLayout(width);
    // One column gives cards 0.85 as wide as high; more give square cards.
    return {{QStringLiteral("columns"), layout.columns},
            {QStringLiteral("spacing"), layout.spacing},
            {QStringLiteral("aspectRatio"), layout.columns == 1 ? 0.85 : 1.0}};
}

// A width that isn't a number becomes 0 instead of being dropped, so the later columns keep their
// positions in the list given to the rule.
QVariantList ComponentGeometry::tableColumnWidths(const QVariantList& baseWidths, double tableWidth) const {
    QList<double> bases;
    for (const auto& width : baseWidths)
        bases.append(width.toDouble());
    QVariantList out;
    for (const double width : brixo::tableColumnWidths(bases, tableWidth))
        out.append(width);
    return out;
}

double ComponentGeometry::resizedColumnWidth(double baseWidth, double delta) const {
    return brixo::resizedColumnWidth(baseWidth, delta);
}

} // namespace brixo

namespace brixo {

QString ComponentGeometry::initials(const QString& name) const {
    QString letters;
    // Empty parts are skipped, so repeated spaces do no harm and front() always has a character to
    // read. A single word gives one letter, and a blank name gives an empty text.
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        letters += word.front().toUpper();
        if (letters.size() == 2)
            break;
    }
    return letters;
}

QUrl ComponentGeometry::avatarSource(const QString& path) const {
    // Only the last component of the path counts, looked up in this PC's avatars folder; the disk
    // is asked on each call.
    const QString file = resolveAvatarFile(avatarsFolder(), path);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

} // namespace brixo
