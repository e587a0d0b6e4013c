/*
 * Checks the arithmetic that turns a drag into a new order of payment methods, with plain values
 * and no database. A drop slot becomes a target index, a local order of ids is laid over the
 * latest rows, and each row's place in the list is compared with its sort order to find what must
 * be written.
 */
#include "features/payment_methods/payment_method_order.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

std::vector<QString> ids(std::initializer_list<const char*> names) {
    std::vector<QString> list;
    for (const char* name : names)
        list.push_back(QString::fromLatin1(name));
    return list;
}

PaymentMethodModel method(const char* id, qint64 sortOrder) {
    return {
        QString::fromLatin1(id), QString::fromLatin1(id), 61578, 0xFF1976D2, false, false, true, sortOrder};
}

TEST(PaymentMethodOrderTest, ADropLandsOnItsSlotLessTheRemovedCardWhenMovingDown) {
    struct Case {
        int from;
        int slot;
        int target;
        std::vector<QString> order;
    };
    // Slots are the gaps between cards. Taking card 0 out shifts the later gaps down by one, so
    // slot 4 becomes index 3, while moving up (3 to 0) needs no correction. In the last two cases
    // the slot or the card lies outside the list, so the order stays as it was whatever target
    // comes out.
    const Case cases[] = {
        {0, 4, 3, ids({"b", "c", "d", "a"})},  {0, 1, 0, ids({"a", "b", "c", "d"})},
        {0, 0, 0, ids({"a", "b", "c", "d"})},  {3, 0, 0, ids({"d", "a", "b", "c"})},
        {1, 3, 2, ids({"a", "c", "b", "d"})},  {2, 1, 1, ids({"a", "c", "b", "d"})},
        {3, 4, 3, ids({"a", "b", "c", "d"})},  {0, 5, 4, ids({"a", "b", "c", "d"})},
        {-1, 2, 1, ids({"a", "b", "c", "d"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropTarget(c.from, c.slot), c.target) << c.from << " -> " << c.slot;
        EXPECT_EQ(movedOrder(ids({"a", "b", "c", "d"}), c.from, c.slot), c.order)
            << c.from << " -> " << c.slot;
    }
}

TEST(PaymentMethodOrderTest, TheLocalOrderDropsDeletedMethodsAndPutsNewOnesLast) {
    const std::vector<PaymentMethodModel> latest{method("a", 0), method("new", 1), method("b", 2),
                                                 method("c", 3)};
    EXPECT_EQ(idsOf(inLocalOrder(latest, ids({"c", "gone", "a", "b"}))), ids({"c", "a", "b", "new"}));
    EXPECT_EQ(idsOf(inLocalOrder(latest, std::nullopt)), ids({"a", "new", "b", "c"}));
    // The rows are the latest ones, whatever they held when the order was taken.
    EXPECT_EQ(inLocalOrder(latest, ids({"b"})).front().sortOrder, 2);
}

TEST(PaymentMethodOrderTest, APassWritesOnlyThePositionsThatDiffer) {
    // The index is the wanted sort order: c sits at 1 but holds 2 and b sits at 2 but holds 1,
    // while a and d already match.
    const auto writes = sortOrderWrites({method("a", 0), method("c", 2), method("b", 1), method("d", 3)});
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].id, "c");
    EXPECT_EQ(writes[0].sortOrder, 1);
    EXPECT_EQ(writes[1].id, "b");
    EXPECT_EQ(writes[1].sortOrder, 2);
    EXPECT_TRUE(sortOrderWrites({method("a", 0), method("b", 1)}).empty());
    // Two methods sharing a sort order after a deletion are told apart again.
    const auto shared = sortOrderWrites({method("a", 1), method("b", 1)});
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].id, "a");
    EXPECT_EQ(shared[0].sortOrder, 0);
}

} // namespace
} // namespace brixo
