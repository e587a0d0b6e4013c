/*
 * Compares a sample of messages, word for word, with their Spanish and English texts. A table
 * pairs each accessor call with both texts, and one test runs every row against the instances of
 * the two languages, leaving the current language alone.
 */
#include "core/l10n/l10n.h"
#include "qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

// The accessor is wrapped in a function that takes the texts as argument, so one row serves both
// languages and calls with different parameters share one type. The key serves only to name the
// row when it fails.
struct SpotText {
    const char* key;
    std::function<QString(const AppLocalizations&)> text;
    const char* spanish;
    const char* english;
};

// Texts of the starter keys; each text file's own spot tests sit next to this file.
const std::vector<SpotText>& spotTexts() {
    // Built on the first call and kept for the life of the process, so returning a reference is
    // sound. Spaces in the texts count: "Unit price: " ends in one, and the date is passed with a
    // leading space, which leaves two after the colon.
    static const std::vector<SpotText> texts{
        {"commonAccept", [](const AppLocalizations& l) { return l.commonAccept(); }, "Aceptar", "Accept"},
        {"commonCancel", [](const AppLocalizations& l) { return l.commonCancel(); }, "Cancelar", "Cancel"},
        {"sNombre", [](const AppLocalizations& l) { return l.sNombre(); }, "Nombre *", "Name *"},
        {"sPrecioUnitario", [](const AppLocalizations& l) { return l.sPrecioUnitario(); },
         "Precio unitario: ", "Unit price: "},
        {"sNoSePuedenRealizarOperacionesNreconectandoAutomaticamente",
         [](const AppLocalizations& l) {
             return l.sNoSePuedenRealizarOperacionesNreconectandoAutomaticamente();
         },
         "No se pueden realizar operaciones.\nReconectando automáticamente...",
         "Cannot perform operations.\nReconnecting automatically..."},
        {"sEnCurso", [](const AppLocalizations& l) { return l.sEnCurso(); }, "En curso", "In progress"},
        {"imagesCountReorder(2)", [](const AppLocalizations& l) { return l.imagesCountReorder(2); },
         "2 imágenes · Arrastra para reordenar", "2 images · Drag to reorder"},
        {"sArg02(2.0)", [](const AppLocalizations& l) { return l.sArg02(2.0); }, "2.0 × ", "2.0 × "},
        {"sErrorErr", [](const AppLocalizations& l) { return l.sErrorErr(QStringLiteral("timeout")); },
         "Error: timeout", "Error: timeout"},
        {"sVendidosMaxqty(1500)", [](const AppLocalizations& l) { return l.sVendidosMaxqty(1500); },
         "Vendidos: 1500 × ", "Sold: 1500 × "},
        {"recAlertsSummaryBoth(2, 0)", [](const AppLocalizations& l) { return l.recAlertsSummaryBoth(2, 0); },
         "2 alertas prioritarias y 0 recomendaciones de atención media",
         "2 priority alerts and 0 medium-priority recommendations"},
        {"recAlertsSummaryBoth(1, 1)", [](const AppLocalizations& l) { return l.recAlertsSummaryBoth(1, 1); },
         "1 alerta prioritaria y 1 recomendación de atención media",
         "1 priority alert and 1 medium-priority recommendation"},
        {"sFechaArg0",
         [](const AppLocalizations& l) { return l.sFechaArg0(QStringLiteral(" 10/09/2026 14:30")); },
         "Fecha:  10/09/2026 14:30", "Date:  10/09/2026 14:30"},
    };
    return texts;
}

TEST(StarterSpotTextsTest, SpanishAndEnglish) {
    for (const SpotText& spot : spotTexts()) {
        // Both expected texts are decoded as UTF-8 because of the accents and the multiplication
        // sign. A mismatch does not stop the loop, so one run lists all wrong rows.
        EXPECT_EQ(spot.text(l10nForLanguage(AppLanguage::es)), QString::fromUtf8(spot.spanish)) << spot.key;
        EXPECT_EQ(spot.text(l10nForLanguage(AppLanguage::en)), QString::fromUtf8(spot.english)) << spot.key;
    }
}

} // namespace
} // namespace brixo
