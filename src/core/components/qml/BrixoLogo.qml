import QtQuick

// The application logo.
Image {
    source: "qrc:/assets/icons/brixo_logo.png"
    fillMode: Image.PreserveAspectFit
    width: 80
    height: 80
    sourceSize: Qt.size(width, height)
}
