import QtQuick
import Brixo.Theme

// The daily totals of all sales, in the theme's primary colour.
TrendChart {
    objectName: "salesTrendChart"
    lineColor: BrixoTheme.primary
}
