/*
 * Turns a caught error into a sentence for the user by rethrowing it and letting its type choose
 * the handler. Errors that carry their own message show it, known kinds get a localized text, and
 * the rest go through plainText.
 */
#include "core/notifications/friendly_error_message.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/error_kinds.h"

#include <nlohmann/json.hpp>

namespace brixo {

namespace {

// Rule 5: the text form without a leading "Exception: ", when something usable remains.
QString plainText(const std::exception& error, const AppLocalizations& l10n) {
    QString text = QString::fromUtf8(error.what());
    const QString prefix = QStringLiteral("Exception: ");
    // "Exception: disk full" becomes "disk full"; "Exception: " alone leaves nothing and gives the
    // unexpected-error text.
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (text.isEmpty() || text.startsWith(QStringLiteral("Instance of")) || text == u"std::exception")
        return l10n.errorUnexpected();
    return text;
}

} // namespace

QString friendlyErrorMessage(const AppLocalizations& l10n, const std::exception_ptr& error) {
    // The order of handlers counts: FormatError and TimeoutError are std::exceptions too, so the
    // general handler must stay below them. The pointer must not be null, since rethrowing a null
    // one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const AppException& caught) {
        return caught.message();
    } catch (const FormatError&) {
        return l10n.errorInvalidFormat();
    } catch (const nlohmann::json::parse_error&) {
        return l10n.errorInvalidFormat();
    } catch (const TimeoutError&) {
        return l10n.errorTimeout();
    } catch (const StateError& caught) {
        return caught.message();
    } catch (const std::exception& caught) {
        return plainText(caught, l10n);
    } catch (...) {
        return l10n.errorUnexpected();
    }
}

QString friendlyWriteFailure(const std::exception_ptr& error) {
    return currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), error));
}

} // namespace brixo
