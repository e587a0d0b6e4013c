/*
 * Does the payment arithmetic in free functions that keep no state. Typed text is filtered, read
 * as a number, converted at the rate into base cents and only then compared with the total.
 * confirmPayment runs the same calculation as the shown figures, so both agree except for a
 * shortfall, whose change it raises to 0.
 */
#include "features/pos/payment_calculator.h"

#include "features/cart/cart_view_models.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace brixo {
namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Adds one unit in the last place of a text of digits and at most one point.
std::string incrementLastDigit(std::string digits) {
    for (auto position = digits.rbegin(); position != digits.rend(); ++position) {
        if (*position == '.')
            continue;
        if (*position != '9') {
            ++*position;
            return digits;
        }
        *position = '0';
    }
    // Reached when each digit was a 9: "9.99" has become "0.00" and now gives "10.00".
    return '1' + digits;
}

} // namespace

PaymentFigures calculatePayment(const PaymentInput& input) {
    if (input.requiresEvidence)
        return {0.0, 0.0, !input.evidenceText.trimmed().isEmpty()};
    bool readable = false;
    double amount = input.amountText.toDouble(&readable);
    // Empty or unreadable text counts as nothing received, so it can only settle a total within
    // the tolerance.
    if (!readable)
        amount = 0;
    if (!input.isBase)
        amount = amount * input.rate;
    const double paid = roundToCents(amount);
    const double difference = paid - input.total;
    // At a rate of 30 a total of 100 is 3.33 to two decimals, which converts back to 99.9. The
    // tolerance of 0.15 covers the missing 0.1, so change is 0 and the payment can be confirmed.
    const double tolerance = input.rate * 0.005;
    const double change = std::fabs(difference) <= tolerance ? 0.0 : roundToCents(difference);
    return {paid, change, paid >= input.total - tolerance};
}

bool changeShown(double change) {
    return change >= -0.01;
}

double totalInCurrency(double total, double rate, bool isBase) {
    return isBase ? total : total / rate;
}

QString filterPaymentAmount(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    if (end == 0)
        return {};
    if (end < text.size() && text.at(end) == u'.') {
        ++end;
        for (int decimals = 0; decimals < 2 && end < text.size() && isDigit(text.at(end)); ++decimals)
            ++end;
    }
    return text.left(end);
}

QString fixedDecimalText(double value, int decimals) {
    // Infinity and NaN have no point to search for below.
    if (!std::isfinite(value))
        return QString::number(value);
    // A double's exact expansion has at most 1074 decimals, so this one is exact.
    std::array<char, 1500> buffer{};
    // The largest double has 309 integer digits, so with the point and 1100 decimals the text
    // needs at most 1410 characters.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                       std::chars_format::fixed, 1100);
    const std::string exact(buffer.data(), written.ptr);
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + (decimals > 0 ? 1 + decimals : 0));
    // The exact tail starts at the first dropped digit: 5 or more is a tie or above, which goes up.
    if (exact.at(point + 1 + decimals) >= '5')
        kept = incrementLastDigit(kept);
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals gives "0.00".
    const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0' || c == '.'; });
    return QString::fromStdString((value < 0 && !zero ? "-" : "") + kept);
}

PaymentConfirmation confirmPayment(const PaymentInput& input, const QString& method,
                                   const std::optional<QString>& currencyId) {
    if (input.requiresEvidence) {
        PaymentConfirmation confirmation{method, input.total, 0.0, std::nullopt, std::nullopt, 1.0};
        if (!input.evidenceText.isEmpty())
            confirmation.evidence = input.evidenceText;
        return confirmation;
    }
    const PaymentFigures figures = calculatePayment(input);
    // canConfirm is not looked at here, so the caller must check it first: a short amount would
    // pass with its change raised to 0.
    return {method, figures.paid, std::max(figures.change, 0.0), std::nullopt, currencyId, input.rate};
}

} // namespace brixo
