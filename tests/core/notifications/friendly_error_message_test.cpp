/*
 * Turns many kinds of exception into the text a user sees and checks that text, then checks how
 * notices reach listeners. Errors travel as exception_ptr, so the function under test can tell
 * their types apart. The notification center is given such errors and sends out the finished text
 * as a signal, without keeping it for later.
 */
#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/notifications/error_kinds.h"
#include "core/notifications/friendly_error_message.h"
#include "core/notifications/notification_center.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

// Gets a genuine parse error by parsing broken text, since the library's own exception is what the
// function has to recognise.
std::exception_ptr jsonParseError() {
    try {
        [[maybe_unused]] auto parsed = nlohmann::json::parse("{oops");
    } catch (...) {
        return std::current_exception();
    }
    // Reached only if the parse did not throw; the empty pointer then makes the "json" row fail.
    return {};
}

// Typed errors have texts of their own, and the remaining ones fall back on what(). A leading
// "Exception: " is cut off, so "Exception: disk full" gives "disk full"; if nothing is left after
// the cut, the general text is used. The same happens for "Instance of 'Foo'", for a bare
// std::exception and for a thrown value that is not an exception at all.
TEST(FriendlyErrorMessageTest, FirstMatchingRuleGivesTheText) {
    const AppLocalizations& en = l10nForLanguage(AppLanguage::en);
    const QString unexpected = QStringLiteral("An unexpected error occurred");
    const struct {
        const char* name;
        std::exception_ptr error;
        QString expected;
    } cases[] = {
        {"app exception", std::make_exception_ptr(AppException::unauthorized()),
         QStringLiteral("Unauthorized")},
        {"format", std::make_exception_ptr(FormatError("bad number")),
         QStringLiteral("Invalid format. Check the entered data.")},
        {"json", jsonParseError(), QStringLiteral("Invalid format. Check the entered data.")},
        {"timeout", std::make_exception_ptr(TimeoutError("30 s")),
         QStringLiteral("The operation took too long. Try again.")},
        {"state", std::make_exception_ptr(StateError(QStringLiteral("Sync client is not connected"))),
         QStringLiteral("Sync client is not connected")},
        {"plain", std::make_exception_ptr(PlainError(QStringLiteral("Name is required"))),
         QStringLiteral("Name is required")},
        {"prefixed", std::make_exception_ptr(std::runtime_error("Exception: disk full")),
         QStringLiteral("disk full")},
        {"prefix only", std::make_exception_ptr(std::runtime_error("Exception: ")), unexpected},
        {"no text", std::make_exception_ptr(std::runtime_error("Instance of 'Foo'")), unexpected},
        {"bare", std::make_exception_ptr(std::exception()), unexpected},
        {"thrown text", std::make_exception_ptr(QStringLiteral("just text")), unexpected},
        {"other", std::make_exception_ptr(std::runtime_error("socket closed")),
         QStringLiteral("socket closed")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(friendlyErrorMessage(en, c.error), c.expected) << c.name;
}

TEST(NotificationCenterTest, EachPublicationReachesThePresentListenersOnce) {
    NotificationCenter center;
    center.notify(AppException::unauthorized()); // nobody listens yet: lost
    QStringList seen;
    QObject::connect(&center, &NotificationCenter::notice, [&](const QString& text) { seen.append(text); });
    center.notify(AppException::unauthorized());
    center.notify(AppException::unauthorized());
    // Two equal texts in a row must both arrive, so repeats are not merged, and the notice sent
    // before connecting is missing.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Unauthorized"), QStringLiteral("Unauthorized")}));
}

} // namespace
} // namespace brixo
