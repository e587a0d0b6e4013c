#pragma once

#include <QString>
#include <optional>

namespace brixo {

// What the cashier has entered and chosen, with the total to settle in the base currency.
struct PaymentInput {
    double total = 0;
    // Base units per unit of the chosen currency; 1 without a currency.
    double rate = 1;
    bool isBase = true;
    bool requiresEvidence = false;
    QString amountText;
    QString evidenceText;
};

// The figures the dialog shows and confirms, in the base currency.
struct PaymentFigures {
    double paid = 0;
    double change = 0;
    bool canConfirm = false;
    friend bool operator==(const PaymentFigures&, const PaymentFigures&) = default;
};

// The amount received, converted and rounded to cents, against the total with a tolerance of half a cent
// of the chosen currency (rate × 0.005 in base units). An evidence method only needs a non-blank reference.
[[nodiscard]] PaymentFigures calculatePayment(const PaymentInput& input);

// Whether the change line is shown: a shortfall of one cent still is.
[[nodiscard]] bool changeShown(double change);

// The total in the chosen currency, unrounded.
[[nodiscard]] double totalInCurrency(double total, double rate, bool isBase);

// The edit filter of the amount field: the longest leading part made of digits, an optional point and at
// most two decimals ("12.345" keeps "12.34", ".5" keeps nothing).
[[nodiscard]] QString filterPaymentAmount(const QString& text);

// The value with exactly that many decimals and no grouping, rounded from its exact binary value with an
// exact tie going away from zero (1.125 gives "1.13", 2.675, stored just below, gives "2.67").
[[nodiscard]] QString fixedDecimalText(double value, int decimals);

// The values handed to the payment when the cashier confirms.
struct PaymentConfirmation {
    QString method;
    double amountPaid = 0;
    double change = 0;
    std::optional<QString> evidence;
    std::optional<QString> currencyId;
    double exchangeRate = 1;
    friend bool operator==(const PaymentConfirmation&, const PaymentConfirmation&) = default;
};

// A method with evidence settles the base total in the base currency (no currency, rate 1) with its
// reference as typed; any other method passes the converted amount and its currency, and no reference.
[[nodiscard]] PaymentConfirmation confirmPayment(const PaymentInput& input, const QString& method,
                                                 const std::optional<QString>& currencyId);

} // namespace brixo
