/*
 * Turns raw random draws into plausible trading details: how many sales a day has, when they
 * happen, how they are paid, how far the drawer is off and how much stock arrives or spoils. The
 * functions keep no state of their own; the generator passed in is the only thing they change.
 * Most outcomes come from fixed tables and thresholds, so a change there alters the history's
 * shape, while a change in the number or order of draws alters every later value.
 */
#include "features/demo_data/demo_draws.h"

#include "features/demo_data/demo_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brixo {

namespace {

// The share is the part of the day's sales that falls into the two hours from the start hour.
struct SaleWindow {
    int startHour;
    double share;
};

// Two hours each; the shares add up to 1.
constexpr std::array<SaleWindow, 6> saleWindows{
    {{7, 0.30}, {9, 0.20}, {11, 0.24}, {13, 0.12}, {15, 0.09}, {17, 0.05}}};
constexpr int windowMinutes = 120;

// The second number is a width, not an upper limit: {4, 26} gives 4 to 30.
struct QuantityRange {
    double lowest;
    double span;
};

struct UnitQuantities {
    UnitType unit;
    QuantityRange restock;
    QuantityRange waste;
};

constexpr std::array<UnitQuantities, 7> unitQuantities{{
    {UnitType::g, {200, 1800}, {50, 250}},
    {UnitType::kg, {4, 26}, {0.3, 1.5}},
    {UnitType::lb, {5, 30}, {0.5, 2.0}},
    {UnitType::ml, {250, 1250}, {100, 400}},
    {UnitType::l, {4, 16}, {0.5, 2.0}},
    {UnitType::gal, {2, 4}, {0.5, 1.0}},
    {UnitType::piece, {30, 90}, {2, 10}},
}};

// The result is dereferenced without a check, so every unit passed in must have a row in the
// table; a new unit needs one here first.
const UnitQuantities& quantitiesOf(UnitType unit) {
    return *std::find_if(unitQuantities.begin(), unitQuantities.end(),
                         [unit](const UnitQuantities& row) { return row.unit == unit; });
}

double drawQuantity(DemoDraws& random, const QuantityRange& range) {
    return round2(range.lowest + random.fraction() * range.span);
}

struct DeliveryPhrase {
    const char* key;
    const char* phrase;
};

constexpr std::array<DeliveryPhrase, 7> deliveryPhrases{{
    {"produce", "Fresh produce delivery — invoice "},
    {"dairy", "Dairy & eggs restock — invoice "},
    {"meat", "Cold-chain meat delivery — invoice "},
    {"bakery", "Par-baked breads & tortillas — invoice "},
    {"dry", "Dry goods restock — invoice "},
    {"coffee", "Coffee roast order — invoice "},
    {"beverage", "Syrups & sauces — invoice "},
}};

// The first letters of the first two words of the supplier's name.
QString supplierInitials(const QString& key) {
    for (const SupplierRow& row : supplierRows()) {
        if (key != QLatin1String(row.key))
            continue;
        const QStringList words = QString::fromUtf8(row.name).split(u' ', Qt::SkipEmptyParts);
        QString initials;
        for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
            initials += words.at(i).front().toUpper();
        return initials;
    }
    return {};
}

} // namespace

// The minutes are added as elapsed seconds after the local time is built, so they may run past the
// hour: 6:45 plus 29 gives 7:14.
QDateTime clockTime(QDate day, int hour, int minuteOfHour, qint64 addedMinutes) {
    return QDateTime(day, QTime(hour, minuteOfHour)).addSecs(addedMinutes * minuteSeconds);
}

QString money(double amount) {
    return QString::number(amount, 'f', 2);
}

// Scales a weekday base by growth, from 0.75 up to nearly 1.25, and by a daily swing from 0.8 up
// to nearly 1.2. A Saturday halfway through the span with a draw of 0.5 gives 16 * 1.0 * 1.0 = 16
// sales; a Monday on the first day with a draw of 0 gives 3.6, rounded to 4.
int salesForDay(DemoDraws& random, QDate day, double progress) {
    // Monday first, matching Qt's weekday numbers 1 to 7 less one.
    static constexpr std::array<int, 7> baseByWeekday{6, 8, 9, 9, 12, 16, 12};
    const int base = baseByWeekday.at(static_cast<std::size_t>(day.dayOfWeek() - 1));
    const double r = random.fraction();
    return static_cast<int>(std::round(base * (0.75 + 0.5 * progress) * (0.8 + 0.4 * r)));
}

// Walks the running sum of the shares until it reaches the draw: 0.55 passes 0.30 and 0.50 and
// stops at 0.74, the window from 11:00. A minute within that window is then drawn.
QDateTime sampleSaleTime(DemoDraws& random, const QDateTime& opening, const QDateTime& end) {
    const double a = random.fraction();
    // The last window when the shares' rounding leaves the sum a hair below the draw.
    const SaleWindow* chosen = &saleWindows.back();
    double sum = 0.0;
    for (const SaleWindow& window : saleWindows) {
        sum += window.share;
        if (sum >= a) {
            chosen = &window;
            break;
        }
    }
    const QDateTime time = clockTime(opening.date(), chosen->startHour, 0, random.roll(windowMinutes));
    // A time outside the turn is moved to a fixed spot inside it rather than drawn again, so each
    // sale costs exactly two draws.
    if (time < opening)
        return opening.addSecs(10 * minuteSeconds);
    if (time > end)
        return end.addSecs(-10 * minuteSeconds);
    return time;
}

// Both draws are made before the branches, so each close uses up the same number. About 4 in 100
// closes are short by 8 to 25, another 4 are over by 2 to 8, and the rest stay within 1.50 either
// way.
double cashJitter(DemoDraws& random) {
    const double a = random.fraction();
    const double r = random.fraction();
    if (a < 0.04)
        return -round2(8 + 17 * r);
    if (a < 0.08)
        return round2(2 + 6 * r);
    return round2((r - 0.5) * 3);
}

std::optional<QString> closingNote(double difference) {
    if (difference >= -8)
        return std::nullopt;
    return QStringLiteral("Cash short $") + money(-difference) + QStringLiteral(" — recount done");
}

// A past order is delivered, or cancelled about once in 33. Today's orders follow their age in
// whole minutes: under 10 they are waiting or in preparation, from 10 to 29 one of three later
// states, and from 30 on delivered.
ComandaStatus comandaStatus(DemoDraws& random, bool isToday, const QDateTime& saleTime,
                            const QDateTime& now) {
    if (!isToday)
        return random.roll(33) == 0 ? ComandaStatus::cancelado : ComandaStatus::entregado;
    const qint64 age = saleTime.secsTo(now) / minuteSeconds;
    if (age < 10)
        return random.coin() ? ComandaStatus::pendiente : ComandaStatus::enPreparacion;
    if (age >= 30)
        return ComandaStatus::entregado;
    static constexpr std::array<ComandaStatus, 3> middle{ComandaStatus::enPreparacion, ComandaStatus::listo,
                                                         ComandaStatus::entregado};
    return middle.at(static_cast<std::size_t>(random.roll(3)));
}

std::vector<double> tenderCandidates(double due) {
    std::vector<double> candidates;
    for (const double step : {1.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        // Rounds up to the next multiple of the step. For 12.50 the steps give 13, 15, 20, 20, 50
        // and 100, and the repeated 20 is dropped so that it does not count twice in the weighted
        // pick.
        const double note = std::ceil(due / step) * step;
        if (note > due && std::find(candidates.begin(), candidates.end(), note) == candidates.end())
            candidates.push_back(note);
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// One payment in five is exact. The rest pick a note by weight, with those above 5 and up to 20
// the likeliest; the weights need not add up to 1.
double tenderAmount(DemoDraws& random, double due) {
    if (random.fraction() < 0.20)
        return round2(due);
    const std::vector<double> candidates = tenderCandidates(due);
    // An amount of exactly 100 has no candidate above it, and the weighted pick cannot take an
    // empty list.
    if (candidates.empty())
        return round2(due);
    return weightedPick(random, candidates, [](double note) {
        if (note <= 5)
            return 0.30;
        if (note <= 20)
            return 0.45;
        if (note <= 50)
            return 0.20;
        return 0.05;
    });
}

QString cardEvidence(DemoDraws& random) {
    static constexpr std::array<const char*, 4> brands{"VISA", "MC", "AMEX", "DISC"};
    // Exactly 32 characters, matching the roll below; I, O, 0 and 1 are left out because they are
    // easily confused.
    static constexpr char authAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const QString brand = QLatin1String(brands.at(static_cast<std::size_t>(random.roll(4))));
    const int digits = 1000 + random.roll(9000);
    QString auth;
    for (int i = 0; i < 6; ++i)
        auth += QLatin1Char(authAlphabet[random.roll(32)]);
    return brand + QStringLiteral(" ****") + QString::number(digits) + QStringLiteral(" · AUTH ") + auth;
}

QString transferEvidence(DemoDraws& random) {
    // Always eight digits. Drawn in its own statement so that it comes before the coin.
    const QString number = QString::number(10000000 + random.roll(90000000));
    return (random.coin() ? QStringLiteral("Zelle #ZL-") : QStringLiteral("ACH #")) + number;
}

double restockQuantity(DemoDraws& random, UnitType unit) {
    return drawQuantity(random, quantitiesOf(unit).restock);
}

double mermaQuantity(DemoDraws& random, UnitType unit) {
    return drawQuantity(random, quantitiesOf(unit).waste);
}

// The date digits are month and day, so 5 March ends in "0305". The keys here have to match those
// of the supplier table, or the note has no initials.
QString purchaseNote(const QString& supplierKey, QDate day) {
    const QString digits = day.toString(QStringLiteral("MMdd"));
    for (const DeliveryPhrase& entry : deliveryPhrases) {
        if (supplierKey == QLatin1String(entry.key))
            return QString::fromUtf8(entry.phrase) + supplierInitials(supplierKey) + u'-' + digits;
    }
    return QStringLiteral("Supplier delivery — invoice ") + digits;
}

} // namespace brixo
