import QtQuick

// The counter on its route; the page hands it the application facade and the root's snackbars.
PosView {}
