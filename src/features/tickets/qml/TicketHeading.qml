import QtQuick
import QtQuick.Controls
import Brixo.Theme

// A heading of the ticket settings: the small title style, bold, in the primary colour.
Label {
    font.pixelSize: BrixoTheme.labelLarge.pixelSize
    font.family: BrixoTheme.labelLarge.family
    font.bold: true
    color: BrixoTheme.primary
}
