import QtQuick
import Brixo.L10n
import Brixo.Legal

// The terms and conditions.
LegalDocumentView {
    objectName: "termsView"
    document: LegalDocumentModel.Terms
    documentTitle: L10n.t.sTerminosYCondiciones
}
