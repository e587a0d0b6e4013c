/*
 * Holds compactJsonText to the library's own dump(): the same text for valid values and the same
 * exception for invalid ones. One test covers a table of value kinds and two real records, another
 * moves special bytes through short texts, and the last feeds broken UTF-8. Expected texts come
 * from dump() itself, so none is written by hand.
 */
#include "data/records/product.h"
#include "data/records/purchase_item.h"
#include "network/commands/entity_json.h"
#include "network/commands/json_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace brixo {
namespace {

// The journal stores this text and peers compare it: it must stay what dump() writes, byte for byte.
TEST(JsonTextTest, WritesWhatDumpWrites) {
    // The name mixes quotes, a slash, a backslash and characters of two and three UTF-8 bytes, so
    // a real record takes the escaping path as well.
    Product product{};
    product.id = QStringLiteral("p-1");
    product.name = QStringLiteral("Café \"Azúcar\" 1/2 \\ ☕");
    product.unitaryPriceSell = 2.35;
    product.stock = -3;
    product.createdAt = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7, 25));
    // The length is passed because the first byte is zero, where a plain C string would end.
    product.images = QList<QByteArray>{QByteArray("\x00\x01\xff", 3)};
    PurchaseItem line{};
    line.id = QStringLiteral("l-1");
    line.quantity = 2.5;
    line.unitaryPriceBuy = 0.1;
    line.total = 0.25;

    // The numbers sit at the edges of their kinds: the extremes of signed integers, an unsigned
    // value beyond them, negative zero and the smallest positive double. NaN and infinity have no
    // JSON form, and dump() writes null for them.
    const struct {
        const char* what;
        Json value;
    } cases[] = {
        {"null", Json()},
        {"booleans", Json::array({true, false})},
        {"integers", Json::array({0, -1, std::numeric_limits<qint64>::min(),
                                  std::numeric_limits<qint64>::max(), std::numeric_limits<quint64>::max()})},
        {"doubles", Json::array({0.0, -0.0, 1.0, 2.5, 0.1, 1e21, 1.5e-7, 123456789.125, 5e-324,
                                 std::numeric_limits<double>::max(), -4.0 / 3.0})},
        {"not finite", Json::array({std::nan(""), std::numeric_limits<double>::infinity()})},
        {"plain text", "sale-4242"},
        {"escapes", "quote \" backslash \\ slash / newline \n tab \t cr \r bs \b ff \f"},
        {"control characters", std::string("nul \0 one \x01 us \x1f del \x7f", 27)},
        {"beyond ASCII", "ñandú ☕ 😀"},
        {"empty", Json::object({{"", ""}, {"array", Json::array()}, {"object", Json::object()}})},
        {"keys to escape", Json::object({{"a\"b", 1}, {"línea\n", 2}})},
        {"nested",
         Json::object({{"rows", Json::array({Json::object({{"id", 1}, {"tags", {"x", "y"}}}), nullptr})},
                       {"binary", Json::binary({1, 2, 3})}})},
        {"an item row", productToJson(product, true)},
        {"a purchase line", purchaseItemToJson(line)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compactJsonText(c.value), c.value.dump());
    }
}

// Texts are checked several bytes at a time: a byte to escape must be seen wherever it falls in the text.
TEST(JsonTextTest, EscapesAByteAtEveryPlaceInTheText) {
    // Not every entry needs an escape: 0x7f and the multi-byte characters are copied through,
    // which guards against escaping too much. The zero byte needs the counted constructor, as a
    // literal would end at it.
    const std::string stops[] = {"\"", "\\", std::string(1, '\0'), "\x1f", "\n", "\x7f", "\xc3\xb1", "\xe2\x98\x95"};
    for (const std::string& stop : stops) {
        for (std::size_t length = 1; length <= 19; ++length) {
            // Keeps the whole stop inside the text: with length 3 and a two-byte stop, at takes 0
            // and 1. A stop longer than the text gives no round, so the unsigned subtraction below
            // cannot wrap.
            for (std::size_t at = 0; at + stop.size() <= length; ++at) {
                std::string text(length - stop.size(), 'a');
                text.insert(at, stop);
                const Json value(text);
                ASSERT_EQ(compactJsonText(value), value.dump()) << "length " << length << ", at " << at;
            }
        }
    }
}

TEST(JsonTextTest, RefusesTextThatIsNotUtf8AsDumpDoes) {
    // A byte that can never occur in UTF-8, a two-byte sequence cut off at the end, and an encoded
    // surrogate, which UTF-8 forbids although its bytes look well formed.
    for (const std::string& text :
         {std::string("\xff"), std::string("ok \xc3"), std::string("\xed\xa0\x80")}) {
        const Json value = Json::object({{"name", text}});
        EXPECT_THROW((void)value.dump(), Json::type_error);
        EXPECT_THROW((void)compactJsonText(value), Json::type_error);
    }
}

} // namespace
} // namespace brixo
