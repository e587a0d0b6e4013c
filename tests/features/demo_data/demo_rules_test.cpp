// The run's pure rules: the seeded draws, the stand-in picture, the schedule lists and dates.
#include "features/demo_data/demo_random.h"
#include "features/demo_data/demo_schedule.h"
#include "features/demo_data/mock_image.h"

#include <QImage>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The text is read as local time. Text that does not fit the format gives an invalid QDateTime,
// not an error.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

TEST(DemoRandomTest, TheFixedSeedGivesTheSameFirstDrawsOnEveryBuild) {
    DemoRandom random;
    std::vector<int> rolls;
    for (int i = 0; i < 6; ++i)
        rolls.push_back(random.roll(10));
    // The values are pinned for this order of calls on one object: six rolls, a fraction, a coin,
    // then the shuffle. A draw added in between can change the results after it.
    EXPECT_EQ(rolls, (std::vector<int>{7, 7, 1, 7, 9, 8}));
    EXPECT_DOUBLE_EQ(random.fraction(), 0.87385065377003968);
    EXPECT_FALSE(random.coin());
    std::vector<int> items{1, 2, 3, 4, 5};
    random.shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{2, 3, 5, 1, 4}));
}

TEST(DemoRandomTest, DrawsStayInTheirRanges) {
    DemoRandom random(7);
    for (int i = 0; i < 10'000; ++i) {
        // ASSERT ends the test at the first draw out of range; EXPECT would go on and could report
        // thousands of them.
        const int roll = random.roll(3);
        ASSERT_GE(roll, 0);
        ASSERT_LT(roll, 3);
        const double fraction = random.fraction();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
    }
    // With a bound of 1 the only possible result is 0; with a bound of 0 there is none, so the
    // call must throw.
    EXPECT_EQ(random.roll(1), 0);
    EXPECT_THROW((void)random.roll(0), std::invalid_argument);
}

TEST(DemoRandomTest, Round2TakesHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(round2(0.6916), 0.69);
    EXPECT_DOUBLE_EQ(round2(8.16), 8.16);
    // 0.125 is exact in binary and so a true half: 12.5 hundredths become 13, where rounding to
    // even would give 12. The negative value mirrors it.
    EXPECT_DOUBLE_EQ(round2(0.125), 0.13);
    EXPECT_DOUBLE_EQ(round2(-0.125), -0.13);
}

// Gives the three bytes in stored order. The casts matter where char is signed: 255 would
// otherwise read as -1. The caller keeps offset + 2 inside the array.
std::array<int, 3> pixel(const QByteArray& bytes, int offset) {
    return {static_cast<unsigned char>(bytes[offset]), static_cast<unsigned char>(bytes[offset + 1]),
            static_cast<unsigned char>(bytes[offset + 2])};
}

// Reads a little-endian number by starting at its last byte and shifting left. For 27702 the bytes
// are 54, 108, 0, 0: the value goes 0, 0, 108, then 108 * 256 + 54 = 27702. A width above 4 would
// overflow the result.
quint32 field(const QByteArray& bytes, int offset, int width) {
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

TEST(MockImageTest, SeedOneIsTheDocumentedBitmap) {
    const QByteArray bytes = mockImageBytes(1);
    // 54 header bytes plus 96 * 96 pixels of 3 bytes. A row takes 288 bytes, a multiple of 4, so
    // BMP needs no padding. ASSERT, because the checks below index into the bytes.
    ASSERT_EQ(bytes.size(), 27702);
    EXPECT_EQ(bytes.left(2), "BM");
    const struct {
        int offset;
        int width;
        quint32 value;
    } header[] = {{2, 4, 27702}, {6, 4, 0},  {10, 4, 54}, {14, 4, 40}, {18, 4, 96},
                  {22, 4, 96},   {26, 2, 1}, {28, 2, 24}, {30, 4, 0},  {34, 4, 0}};
    for (const auto& entry : header)
        EXPECT_EQ(field(bytes, entry.offset, entry.width), entry.value) << "offset " << entry.offset;
    // Covers what is left of the header after the bit depth, up to the first pixel byte at 54.
    for (int offset = 30; offset < 54; ++offset)
        EXPECT_EQ(bytes[offset], '\0') << offset;
    // Stored blue, green, red: light (197, 231, 255) first, dark (127, 161, 209) from pixel 12 of row 0.
    EXPECT_EQ(pixel(bytes, 54), (std::array<int, 3>{255, 231, 197}));
    // Pixel 11 is the last of the first square, so the squares are 12 pixels wide.
    EXPECT_EQ(pixel(bytes, 54 + 11 * 3), (std::array<int, 3>{255, 231, 197}));
    EXPECT_EQ(pixel(bytes, 54 + 12 * 3), (std::array<int, 3>{209, 161, 127}));
    // Row 12 starts dark, and its square 12 is light again.
    EXPECT_EQ(pixel(bytes, 54 + 12 * 288), (std::array<int, 3>{209, 161, 127}));
    EXPECT_EQ(pixel(bytes, 54 + 12 * 288 + 12 * 3), (std::array<int, 3>{255, 231, 197}));
}

TEST(MockImageTest, SeedTwoCapsItsLightColourAndSeedsRepeatEvery170) {
    const QByteArray bytes = mockImageBytes(2);
    // Each light channel is the dark one plus 70, held at 255. Here blue 188 + 70 = 258 and red
    // 194 + 70 = 264 are both cut to 255, while green 92 + 70 = 162 fits.
    EXPECT_EQ(pixel(bytes, 54), (std::array<int, 3>{255, 162, 255}));
    EXPECT_EQ(pixel(bytes, 54 + 12 * 3), (std::array<int, 3>{188, 92, 194}));
    for (int seed : {1, 2, 56, 61, 169})
        EXPECT_EQ(mockImageBytes(seed), mockImageBytes(seed + 170)) << seed;
    // Without this, a picture that ignored its seed would pass the repeat check above.
    EXPECT_NE(mockImageBytes(1), mockImageBytes(2));
    // Decoding through Qt shows that an ordinary BMP reader accepts the bytes, header included.
    const QImage image = QImage::fromData(mockImageBytes(61), "BMP");
    EXPECT_EQ(image.size(), QSize(96, 96));
    // Rows are stored bottom-up: stored row 0 is the picture's last line.
    EXPECT_EQ(image.pixelColor(0, 95), QColor(137, 171, 209));
    EXPECT_EQ(image.pixelColor(12, 95), QColor(67, 101, 139));
    EXPECT_EQ(image.pixelColor(0, 83), QColor(67, 101, 139));
}

TEST(JsonListTest, ReadsTheWholeNumbersOfTheFirstListOfTheKey) {
    // The text need not be valid JSON: an entry that is no number is passed over, and a key whose
    // value is no list is skipped in favour of a later one that has a list. A missing key or an
    // empty list gives an empty result.
    const struct {
        const char* text;
        const char* key;
        std::vector<int> expected;
    } cases[] = {
        {R"({"daysOfMonth": [1, 15 ,x]})", "daysOfMonth", {1, 15}},
        {R"({"daysOfMonth":[20]})", "daysOfMonth", {20}},
        {R"({"daysOfWeek":[]})", "daysOfWeek", {}},
        {R"({"daysOfWeek":[5]})", "daysOfMonth", {}},
        {R"({"months" : [ 3 , 9 ], "daysOfMonth":[1]})", "months", {3, 9}},
        {R"({"daysOfMonth": 5, "x": {"daysOfMonth":[7]}})", "daysOfMonth", {7}},
        {"not json", "daysOfMonth", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonList(QString::fromLatin1(c.text), QString::fromLatin1(c.key)), c.expected) << c.text;
}

TEST(LastScheduledDateTest, TheSeededFixedExpensesEndOnTheirLastDates) {
    const QDateTime start = at("2025-11-07 09:00");
    const QDateTime now = at("2026-05-13 10:00");
    using F = FixedExpenseFrequency;
    // The result is the latest matching midnight between start and now. Every third month from
    // November gives February and May: the 10th of May has passed, but the 20th has not, so that
    // one falls back to 20 February.
    const struct {
        const char* schedule;
        F frequency;
        qint64 interval;
        const char* expected;
    } cases[] = {
        {R"({"daysOfMonth":[1]})", F::monthly, 1, "2026-05-01 00:00"},
        {R"({"daysOfMonth":[15]})", F::monthly, 1, "2026-04-15 00:00"},
        {R"({"daysOfMonth":[18]})", F::monthly, 1, "2026-04-18 00:00"},
        {R"({"daysOfMonth":[5]})", F::monthly, 1, "2026-05-05 00:00"},
        {R"({"daysOfMonth":[12]})", F::monthly, 1, "2026-05-12 00:00"},
        {R"({"daysOfWeek":[5]})", F::weekly, 1, "2026-05-08 00:00"},
        {R"({"daysOfMonth":[10]})", F::monthly, 3, "2026-05-10 00:00"},
        {R"({"daysOfWeek":[3]})", F::weekly, 2, "2026-05-06 00:00"},
        {R"({"daysOfMonth":[8]})", F::monthly, 3, "2026-05-08 00:00"},
        {R"({"daysOfMonth":[20]})", F::monthly, 3, "2026-02-20 00:00"},
        // Today's own midnight counts; the start's day does not, its midnight lying before the start.
        {R"({"daysOfWeek":[3]})", F::weekly, 1, "2026-05-13 00:00"},
        {R"({"daysOfMonth":[7]})", F::monthly, 1, "2026-05-07 00:00"},
        {R"({"daysOfMonth":[8], "months":[11]})", F::annual, 1, "2025-11-08 00:00"},
        {"{}", F::daily, 3, "2026-05-12 00:00"}, // 186 days after the start
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> last =
            lastScheduledDate(QString::fromLatin1(c.schedule), c.frequency, c.interval, start, now);
        // Reading an empty optional is undefined, so the test stops here if there is no date.
        ASSERT_TRUE(last.has_value()) << c.schedule;
        EXPECT_EQ(*last, at(c.expected)) << c.schedule << " " << last->toString().toStdString();
    }
}

TEST(LastScheduledDateTest, ASchedulePassingNoDayGivesNone) {
    const QDateTime start = at("2025-11-07 09:00");
    const QDateTime now = at("2026-05-13 10:00");
    EXPECT_EQ(lastScheduledDate(R"({"daysOfWeek":[]})", FixedExpenseFrequency::weekly, 1, start, now),
              std::nullopt);
    // A monthly schedule without its list of days matches no day at all; it does not fall back to
    // the start's day.
    EXPECT_EQ(lastScheduledDate("{}", FixedExpenseFrequency::monthly, 1, start, now), std::nullopt);
    // The only day in this window is the 7th, and its midnight lies before the 09:00 start.
    EXPECT_EQ(lastScheduledDate(R"({"daysOfMonth":[7]})", FixedExpenseFrequency::monthly, 1, start,
                                at("2025-11-07 12:00")),
              std::nullopt);
}

TEST(IntervalMatchesTest, CountsWholeIntervalsFromTheStartsDate) {
    const QDateTime start = at("2025-11-07 09:00"); // a Friday
    using F = FixedExpenseFrequency;
    // Weeks count from the Monday of the start's week and months by calendar month: November to
    // March is 4, which 3 does not divide. An interval of 0 or below matches here as 1 would.
    const struct {
        const char* date;
        F frequency;
        qint64 interval;
        bool expected;
    } cases[] = {
        {"2026-05-06", F::weekly, 2, true},  // 26 weeks from Monday 3 November
        {"2026-05-13", F::weekly, 2, false}, // 27 weeks
        {"2025-11-03", F::weekly, 2, true},  // the start's own week, though before the start
        {"2026-02-01", F::monthly, 3, true}, // three months
        {"2026-03-31", F::monthly, 3, false}, {"2026-12-31", F::annual, 2, false},
        {"2027-01-01", F::annual, 2, true}, // years count, not their days
        {"2027-11-07", F::annual, 2, true},   {"2025-11-10", F::daily, 3, true},
        {"2025-11-11", F::daily, 3, false},   {"2025-11-11", F::daily, 1, true},
        {"2025-11-11", F::daily, 0, true},    {"2025-11-11", F::weekly, -4, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intervalMatches(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate), c.frequency,
                                  c.interval, start),
                  c.expected)
            << c.date << " every " << c.interval;
}

} // namespace
} // namespace brixo
