import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A line's note for the kitchen; a tap edits it.
Rectangle {
    id: root

    property string productId: ""
    property string notes: ""
    readonly property alias dialog: dialog
    readonly property bool hasNote: notes !== ""
    Accessible.role: Accessible.Button
    Accessible.name: hasNote ? notes : L10n.t.sAgregarNota

    // The note trimmed, or null to remove it.
    signal noteEdited(string productId, var note)

    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: tap.pressed ? Qt.alpha(BrixoTheme.primary, 0.08) : "transparent"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 8
        NamedIcon {
            name: root.hasNote ? "note" : "note_add"
            size: 18
            color: BrixoTheme.onSurfaceVariant
        }
        Label {
            objectName: "noteText"
            Layout.fillWidth: true
            text: root.hasNote ? root.notes : L10n.t.sAgregarNota
            font.italic: root.hasNote
            font.pixelSize: 12
            color: BrixoTheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    TapHandler {
        id: tap
        onTapped: dialog.show(root.notes)
    }

    NoteDialog {
        id: dialog
        onSaved: note => root.noteEdited(root.productId, note)
    }
}
