import QtQuick
import Brixo.L10n
import Brixo.Legal

// The privacy policy.
LegalDocumentView {
    objectName: "privacyView"
    document: LegalDocumentModel.Privacy
    documentTitle: L10n.t.sPoliticaDePrivacidad
}
