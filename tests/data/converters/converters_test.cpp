/*
 * Fixes the forms in which values are stored and how strictly they are read back: times as whole
 * seconds, enums by name, image lists as JSON of base64, tax breakdowns as JSON objects, and
 * generated ids as text. Most cases go through a pair of functions, one writing and one reading,
 * and compare both the exact stored form and the value that returns. Image lists refuse any
 * deviation, while tax breakdowns fill in absent or null fields and refuse wrong types. The tests
 * share no state and need no database.
 */
#include "data/converters/conversion_error.h"
#include "data/converters/date_time_converter.h"
#include "data/converters/enum_converter.h"
#include "data/converters/images_list_converter.h"
#include "data/converters/sale_tax_breakdown.h"
#include "data/converters/uuid.h"
#include "data/enums/return_reason.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

using Json = nlohmann::ordered_json;

TEST(DateTimeConverter, StoresWholeSecondsAndReadsLocalTime) {
    // The 999 milliseconds must be dropped, not rounded: rounding would store 10:15:31.
    const QDateTime local(QDate(2024, 3, 5), QTime(10, 15, 30, 999), Qt::LocalTime);
    const qint64 seconds = dateTimeToSeconds(local);
    EXPECT_EQ(seconds, QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), Qt::LocalTime).toSecsSinceEpoch());

    const QDateTime back = dateTimeFromSeconds(seconds);
    // The reading is in the machine's own zone, so the clock time matches the input wherever the
    // test runs.
    EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.time(), QTime(10, 15, 30, 0));
    // -1500 ms is -1.5 s; rounding down would give -2 instead.
    EXPECT_EQ(dateTimeToSeconds(QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)), -1); // toward zero
    // The limit is 100,000,000 days of 86,400 s on either side of the epoch, which is
    // 8,640,000,000,000 s. The limit itself is accepted, as the next check shows at the negative
    // end; one second more is refused.
    EXPECT_THROW((void)dateTimeFromSeconds(8'640'000'000'001), ConversionError);
    EXPECT_NO_THROW((void)dateTimeFromSeconds(-8'640'000'000'000));
}

// A name in the wrong case is refused, not matched loosely, and the expected type is
// std::invalid_argument where the other converters are held to ConversionError.
TEST(EnumConverter, ExactNamesOnly) {
    using C = EnumConverter<ReturnReason>;
    EXPECT_EQ(C::toSql(ReturnReason::customerRequest), QStringLiteral("customerRequest"));
    EXPECT_EQ(C::fromSql(u"customerRequest"), ReturnReason::customerRequest);
    EXPECT_THROW((void)C::fromSql(u"CustomerRequest"), std::invalid_argument);
}

TEST(ImagesListConverter, EncodesCompactJsonOfStandardBase64) {
    EXPECT_EQ(ImagesListConverter::toSql({}), QByteArray("[]"));
    // Three bytes fill four characters without padding, two bytes need one "=", and an image
    // without bytes keeps its place in the list. The lengths are passed because the leading zero
    // byte would otherwise end the literal.
    EXPECT_EQ(
        ImagesListConverter::toSql({QByteArray("\x00\x01\x02", 3), QByteArray("\xff\xfe", 2), QByteArray()}),
        QByteArray(R"(["AAEC","//4=",""])"));
    EXPECT_TRUE(ImagesListConverter::fromSql("[]").isEmpty());

    const QList<QByteArray> images = {QByteArray(300, '\x7f'), QByteArray("\xfb\xff", 2)};
    EXPECT_EQ(ImagesListConverter::fromSql(ImagesListConverter::toSql(images)), images);
}

TEST(ImagesListConverter, DecodesBothAlphabetsStrictly) {
    struct Case {
        QByteArray stored;
        std::optional<QList<QByteArray>> expected; // nullopt: the read fails
    };
    // The bits 111110 111111 1111(00) are the values 62, 63 and 60. The first two are written "+/"
    // in the standard alphabet and "-_" in the URL one, so these bytes tell the alphabets apart.
    const QByteArray fbff("\xfb\xff", 2);
    const Case cases[] = {
        {R"(["+/8="])", QList<QByteArray>{fbff}},
        {R"(["-_8="])", QList<QByteArray>{fbff}},
        {R"( [ "AA==" , "" ] )", QList<QByteArray>{QByteArray(1, '\0'), QByteArray()}},
        {R"(["\u0041A=="])", QList<QByteArray>{QByteArray(1, '\0')}}, // escapes are JSON's business
        {R"(["AA==",])", std::nullopt},
        {R"(["AA==""AA=="])", std::nullopt},
        {R"([,"AA=="])", std::nullopt},
        {R"(["AA=="])"
         "\n",
         QList<QByteArray>{QByteArray(1, '\0')}},
        {R"(["AA"])", std::nullopt},        // padding missing
        {R"(["AA="])", std::nullopt},       // wrong padding
        {R"(["A=AA"])", std::nullopt},      // padding inside
        {R"(["AA*="])", std::nullopt},      // not base64
        {R"(["AAE\u00e9"])", std::nullopt}, // non-ASCII character
        {R"([1])", std::nullopt},
        {R"([null])", std::nullopt},
        {R"({"a":"AA=="})", std::nullopt},
        {R"("AA==")", std::nullopt},
        {R"([)", std::nullopt},
        {"", std::nullopt},
        {QByteArray("[\"AA==\"]\xff", 9), std::nullopt}, // not UTF-8
    };
    for (const Case& c : cases) {
        if (c.expected) {
            EXPECT_EQ(ImagesListConverter::fromSql(c.stored), *c.expected) << c.stored.toStdString();
        } else {
            EXPECT_THROW((void)ImagesListConverter::fromSql(c.stored), ConversionError)
                << c.stored.toStdString();
        }
    }
}

TEST(ImagesListConverter, Base64RoundTripsEveryPaddingLength) {
    // Lengths 0 to 39 cover each remainder by 3, that is no, two and one padding characters.
    for (int length = 0; length < 40; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        // Mixes position and length so that neighbouring bytes differ: length 2 gives 22 and 59.
        for (int i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(i * 37 + length * 11);
        EXPECT_EQ(decodeBase64Strict(bytes.toBase64()), bytes) << length;
        // Qt keeps the trailing "=" in this alphabet unless told to omit it, and the strict
        // decoder needs it.
        EXPECT_EQ(decodeBase64Strict(bytes.toBase64(QByteArray::Base64UrlEncoding)), bytes) << length;
    }
}

TEST(SaleTaxBreakdown, WritesKeysInOrderWithRealsKeepingTheirFraction) {
    const SaleTaxBreakdown breakdown(
        {SaleTaxBreakdownItem(QStringLiteral("t1"), QStringLiteral("IVA"), 16.0, 3.2),
         SaleTaxBreakdownItem(QStringLiteral("t2"), QStringLiteral("Año"), 0.5, 0.0)});
    const QString text = taxBreakdownToSql(breakdown);
    // Compared as exact text: the key order is fixed, 16.0 must not shrink to 16, and "ñ" is
    // written as itself, not as an escape.
    EXPECT_EQ(text, QStringLiteral(R"({"items":[{"taxId":"t1","name":"IVA","rate":16.0,"amount":3.2},)"
                                   R"({"taxId":"t2","name":"Año","rate":0.5,"amount":0.0}]})"));
    EXPECT_EQ(taxBreakdownFromSql(text), breakdown);
    EXPECT_EQ(taxBreakdownToSql(SaleTaxBreakdown()), QStringLiteral(R"({"items":[]})"));
}

TEST(SaleTaxBreakdown, ReadingRules) {
    struct Case {
        const char* text;
        std::optional<QList<SaleTaxBreakdownItem>> expected; // nullopt: the read fails
    };
    const SaleTaxBreakdownItem empty;
    // An "items" that is absent or not a list reads as no items, and entries that are not objects
    // are skipped: of {"taxId":"a"}, "x", 3 and null, one item remains. Within an object, null or
    // a missing key gives the default and the integer 16 becomes 16.0, but a value of the wrong
    // type, such as "16" for a rate, fails the whole read.
    const Case cases[] = {
        {R"({})", QList<SaleTaxBreakdownItem>{}},
        {R"({"items":5})", QList<SaleTaxBreakdownItem>{}},
        {R"({"items":null})", QList<SaleTaxBreakdownItem>{}},
        {R"({"items":[{"taxId":"a"},"x",3,null]})", QList<SaleTaxBreakdownItem>{{"a", "", 0.0, 0.0}}},
        {R"({"items":[{"rate":16,"amount":null,"name":null}]})",
         QList<SaleTaxBreakdownItem>{{"", "", 16.0, 0.0}}},
        {R"({"items":[{}]})", QList<SaleTaxBreakdownItem>{empty}},
        {R"({"items":[{"rate":"16"}]})", std::nullopt},
        {R"({"items":[{"amount":true}]})", std::nullopt},
        {R"({"items":[{"taxId":7}]})", std::nullopt},
        {R"([{"taxId":"a"}])", std::nullopt},
        {R"("text")", std::nullopt},
        {R"(not json)", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.expected) {
            EXPECT_EQ(taxBreakdownFromSql(text).items(), *c.expected) << c.text;
        } else {
            EXPECT_THROW((void)taxBreakdownFromSql(text), ConversionError) << c.text;
        }
    }
}

TEST(SaleTaxBreakdown, EqualityIsOrderedAndHashFollowsIt) {
    const SaleTaxBreakdownItem a(QStringLiteral("a"), QStringLiteral("A"), 16.0, 1.0);
    const SaleTaxBreakdownItem b(QStringLiteral("b"), QStringLiteral("B"), 8.0, 0.5);
    const SaleTaxBreakdown ab({a, b});
    EXPECT_EQ(ab, SaleTaxBreakdown({a, b}));
    EXPECT_EQ(qHash(ab), qHash(SaleTaxBreakdown({a, b})));
    EXPECT_NE(ab, SaleTaxBreakdown({b, a}));
    EXPECT_NE(ab, SaleTaxBreakdown({a}));
    // Amounts are compared without a tolerance: 1.0 and 1.01 are different items.
    EXPECT_NE(a, SaleTaxBreakdownItem(QStringLiteral("a"), QStringLiteral("A"), 16.0, 1.01));

    // 0.0 and -0.0 compare equal although their bits differ. A hash taken from the raw bits would
    // break the rule that equal values have equal hashes, and lookups in hashed containers would
    // miss.
    const SaleTaxBreakdownItem zero(QStringLiteral("z"), QString(), 0.0, 0.0);
    const SaleTaxBreakdownItem negativeZero(QStringLiteral("z"), QString(), -0.0, 0.0);
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
}

TEST(Uuid, VersionFourLowercaseText) {
    // The third group starts with version 4 and the fourth with 8, 9, a or b, the standard
    // variant. Braces or capitals fail the match.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = generateUuid();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // A version 4 id has 122 random bits, so a repeat among 1000 means a broken generator, not bad
    // luck.
    EXPECT_EQ(seen.size(), 1000);
}

} // namespace
} // namespace brixo
