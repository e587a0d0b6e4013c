import QtQuick

// The daily totals of one payment method, in the method's colour.
TrendChart {
    property color colorValue: "transparent"

    objectName: "paymentTrendChart"
    lineColor: colorValue
}
