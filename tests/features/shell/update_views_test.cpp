/*
 * Checks how an update state is turned into what the dialog and the banner show, without drawing
 * either. Small builders make a manifest and a state, and the tables then run them through the
 * view functions for buttons, extra area, error text, notes and progress text. What depends on a
 * language gets it as an argument, so these tests do not touch the current language.
 */
#include "core/l10n/l10n.h"
#include "features/shell/update_views.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using S = UpdateStatus;
using A = UpdateDialogAction;
using X = UpdateDialogExtra;

UpdateManifest manifestWith(UpdateManifest::TextMap notes, bool mandatory = false) {
    return UpdateManifest(QStringLiteral("1.5.0"), std::move(notes), {}, {}, std::nullopt, mandatory);
}

// The manifest is there by default but has no notes; pass nullopt for a state without one.
// Progress and error keep the defaults of UpdateState, so a test sets them itself when it needs
// them.
UpdateState stateOf(UpdateStatus status, std::optional<UpdateManifest> manifest = manifestWith({})) {
    UpdateState state;
    state.status = status;
    state.manifest = std::move(manifest);
    return state;
}

TEST(UpdateDialogViewTest, ButtonsAndExtraFollowTheStatus) {
    // Statuses with no buttons of their own, such as idle and checking, get the pair used for
    // available. A mandatory update loses the later button while it is available, but not once it
    // is ready.
    const struct {
        const char* name;
        UpdateState state;
        QList<UpdateDialogAction> actions;
        UpdateDialogExtra extra;
    } cases[] = {
        {"idle without manifest", stateOf(S::idle, std::nullopt), {A::later, A::downloadNow}, X::none},
        {"checking", stateOf(S::checking), {A::later, A::downloadNow}, X::none},
        {"up to date", stateOf(S::upToDate), {A::later, A::downloadNow}, X::none},
        {"available", stateOf(S::available), {A::later, A::downloadNow}, X::none},
        {"available, mandatory", stateOf(S::available, manifestWith({}, true)), {A::downloadNow}, X::none},
        {"downloading", stateOf(S::downloading), {A::minimize, A::cancel}, X::progress},
        {"installing", stateOf(S::installing), {A::minimize, A::cancel}, X::installing},
        {"ready", stateOf(S::ready), {A::later, A::install}, X::ready},
        {"ready, mandatory", stateOf(S::ready, manifestWith({}, true)), {A::later, A::install}, X::ready},
        {"installed", stateOf(S::installed), {A::later, A::restartNow}, X::installed},
        {"error", stateOf(S::error), {A::close}, X::none},
    };
    for (const auto& c : cases) {
        const UpdateDialogView view = updateDialogView(c.state, QStringLiteral("es"));
        // The list is compared with its order, so swapping two buttons fails as well.
        EXPECT_EQ(view.actions, c.actions) << c.name;
        EXPECT_EQ(view.extra, c.extra) << c.name;
        EXPECT_EQ(view.errorView, c.state.status == S::error) << c.name;
    }
}

TEST(UpdateDialogViewTest, ErrorViewShowsTheFailureOrAnUnknownError) {
    UpdateState state = stateOf(S::error);
    // No failure text has been set yet, so the fixed text stands in. Once there is one, it is
    // shown word for word.
    EXPECT_EQ(updateDialogView(state, QStringLiteral("es")).errorText, QStringLiteral("Error desconocido"));
    state.error = QStringLiteral("HTTP 404 al descargar el installer");
    const UpdateDialogView view = updateDialogView(state, QStringLiteral("es"));
    EXPECT_EQ(view.errorText, QStringLiteral("HTTP 404 al descargar el installer"));
    EXPECT_FALSE(view.hasNotes) << "the error view shows nothing else";
}

TEST(UpdateDialogViewTest, NotesFollowTheInterfaceLanguageWithSpanishAsFallBack) {
    // The text is looked up in the interface language and then in Spanish. With English notes
    // alone and a Spanish interface both look-ups miss: hasNotes is still true because the
    // manifest has notes, but the text is empty. Tags come through unchanged.
    const struct {
        const char* name;
        UpdateManifest::TextMap notes;
        const char* language;
        bool hasNotes;
        QString shown;
    } cases[] = {
        {"none", {}, "es", false, {}},
        {"English only, Spanish interface", {{"en", "Fixes"}}, "es", true, {}},
        {"French",
         {{"es", "Correcciones"}, {"fr", "Corrections"}},
         "fr",
         true,
         QStringLiteral("Corrections")},
        {"German falls back", {{"es", "Correcciones"}}, "de", true, QStringLiteral("Correcciones")},
        {"markup stays text", {{"es", "<b>1.5</b>"}}, "es", true, QStringLiteral("<b>1.5</b>")},
    };
    for (const auto& c : cases) {
        const UpdateDialogView view =
            updateDialogView(stateOf(S::available, manifestWith(c.notes)), QString::fromLatin1(c.language));
        EXPECT_EQ(view.hasNotes, c.hasNotes) << c.name;
        EXPECT_EQ(view.notes, c.shown) << c.name;
    }
}

TEST(UpdateProgressTextTest, PercentageIsCutAndAbsentBeforeTheFirstBytes) {
    const AppLocalizations& english = l10nForLanguage(AppLanguage::en);
    // Percentages are cut, not rounded: 0.999 gives 99%, so 100% appears only at 1.0. For 0.29 the
    // product with 100 is just under 29 in floating point, hence 28%. 0.0 has no percentage, while
    // 0.004 already counts as progress and shows 0%. The language passed to the banner shows in
    // the text without a percentage.
    const struct {
        double progress;
        bool determinate;
        const char* dialog;
        QString banner;
    } cases[] = {
        {0.0, false, "Descargando...", QStringLiteral("Downloading update...")},
        {0.004, true, "Descargando... 0%", QStringLiteral("Descargando actualización... 0%")},
        {0.29, true, "Descargando... 28%", QStringLiteral("Descargando actualización... 28%")},
        {0.5, true, "Descargando... 50%", QStringLiteral("Descargando actualización... 50%")},
        {0.999, true, "Descargando... 99%", QStringLiteral("Descargando actualización... 99%")},
        {1.0, true, "Descargando... 100%", QStringLiteral("Descargando actualización... 100%")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updateProgressDeterminate(c.progress), c.determinate) << c.progress;
        EXPECT_EQ(dialogProgressText(c.progress), QString::fromUtf8(c.dialog)) << c.progress;
        EXPECT_EQ(bannerProgressText(c.progress, english), c.banner) << c.progress;
    }
}

TEST(UpdateBannerTest, ShowsOnlyWhileDownloadingAndNotClosed) {
    // The statuses are written out by hand, so a new one is covered here only after it is added to
    // the list.
    for (const UpdateStatus status : {S::idle, S::checking, S::upToDate, S::available, S::downloading,
                                      S::ready, S::installing, S::installed, S::error}) {
        // Closing wins over the status: the second check expects a hidden banner for downloading
        // too.
        EXPECT_EQ(bannerShown(status, false), status == S::downloading) << int(status);
        EXPECT_FALSE(bannerShown(status, true)) << int(status);
    }
}

} // namespace
} // namespace brixo
