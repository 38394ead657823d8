/*
 * Checks how item and cookie counts are bounded, how owned items are listed and totalled, and what
 * the item table gives for an id. Amounts pass through useItem and plusItem of Item_info, which
 * find the record by id, and the bound is applied by Item itself. Huge and negative amounts show
 * that the arithmetic does not wrap.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AccountFixture.h"
#include "account/Cookie.h"
#include "account/Item_info.h"

using account_testing::AccountTest;

TEST(Items, CountsStayWithinTheLimitOfTheirKind) {
    // Kind 1 (ids 1 to 10) stops at 30 and kind 2 (ids 11 to 21) at 10, so 45 of item 3 become 30
    // and 15 of item 12 become 10. Id 25, past the table, is held to 10 too.
    struct Case {
        std::uint32_t id, num;
        std::int32_t want;
    } cases[] = {{12, 15, 10},
                 {3, 45, 30},
                 {20, 3, 3},
                 {10, 31, 30},
                 {11, 10, 10},
                 // A count that wrapped to a huge unsigned value still lands on the limit.
                 {1, 4294967295u, 30},
                 {25, 12, 10}};
    for (const auto& c : cases) EXPECT_EQ(Item(c.id, c.num).itemNum(), c.want) << c.id << " x " << c.num;

    Item snack(5, 2);
    snack.setItemNum(-7);
    EXPECT_EQ(snack.itemNum(), 0);
    // The sum needs 64 bits, and the setter must clamp it before narrowing.
    snack.setItemNum(std::int64_t(std::numeric_limits<std::int32_t>::max()) + 5);
    EXPECT_EQ(snack.itemNum(), 30);
}

TEST(Items, UseAndPlusGoThroughTheClamp) {
    Item_info info;
    info.useItem(18, 1);
    EXPECT_EQ(info.getItem(18)->itemNum(), 0);
    info.plusItem(5, 40);
    EXPECT_EQ(info.getItem(5)->itemNum(), 30);
    info.useItem(5, 3);
    EXPECT_EQ(info.getItem(5)->itemNum(), 27);
    // Using a negative amount adds. The smallest int32 has no positive counterpart in 32 bits, so
    // the subtraction needs a wider type.
    info.useItem(5, std::numeric_limits<std::int32_t>::min());  // no overflow: the count fills up
    EXPECT_EQ(info.getItem(5)->itemNum(), 30);
    info.plusItem(5, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(info.getItem(5)->itemNum(), 0);
}

TEST(Items, ListsTotalsAndTheRecordThatGetItemAdds) {
    Item_info info;
    info.item_ar = {std::make_shared<Item>(3, 12), std::make_shared<Item>(12, 4), std::make_shared<Item>(20, 2),
                    std::make_shared<Item>(21, 1), std::make_shared<Item>(1, 5),  std::make_shared<Item>(18, 2)};
    // 12 of item 3 and 5 of item 1.
    EXPECT_EQ(info.getTotalSnackNum(), 17);
    EXPECT_EQ(info.getTotalItemNum(), 6);  // the coin bundles are not counted
    ASSERT_EQ(info.getItemList().size(), 2u);
    EXPECT_EQ(info.getItemList()[1]->itemID, 18u);

    // getItem of a snack not owned appends an empty record, returned again after.
    const auto seven = info.getItem(7);
    EXPECT_EQ(seven->itemNum(), 0);
    EXPECT_EQ(info.item_ar.size(), 7u);
    EXPECT_EQ(info.getSnackList().back()->itemID, 7u);
    EXPECT_EQ(info.getTotalSnackNum(), 17);
    EXPECT_EQ(info.getItem(7), seven);
    // An owned item comes back as the very record in the list, so a change made through the
    // pointer reaches it.
    EXPECT_EQ(info.getItem(3), info.item_ar[0]);
}

TEST_F(AccountTest, ItemIdsOutsideTheTableAreNotKept) {
    Item_info info;
    // An id outside the table still gives a record to read, but it is not appended.
    const auto none = info.getItem(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->itemNum(), 0);
    info.plusItem(22, 3);
    EXPECT_TRUE(info.item_ar.empty());
    EXPECT_TRUE(traced("no item 22"));
}

TEST(Items, TableByIdWithItsEdges) {
    EXPECT_STREQ(Item_info::getItemName(1), "딸기 머핀");
    EXPECT_STREQ(Item_info::getItemName(10), "빙글빙글 막대사탕");
    EXPECT_STREQ(Item_info::getItemName(17), "점수 +20%");
    EXPECT_STREQ(Item_info::getItemName(21), "코인상자(240,000코인)");
    EXPECT_STREQ(Item_info::getItemSymbol(8), "$item_banana");
    EXPECT_STREQ(Item_info::getItemSymbol(19), "$item_limitLevel_plus10");
    // Id 0 reads the first row; past 21 nothing.
    EXPECT_EQ(Item_info::getItemKind(0), 1u);
    EXPECT_STREQ(Item_info::getItemName(0), "딸기 머핀");
    EXPECT_EQ(Item_info::getItemKind(22), 0u);
    EXPECT_STREQ(Item_info::getItemName(22), "");
    // Unlike the name and the kind, the picture of id 0 does not fall back to the first row.
    EXPECT_EQ(Item_info::getItemMc(0), nullptr);
    EXPECT_EQ(Item_info::getItemMc(22), nullptr);
    for (std::uint32_t id = 1; id <= 21; ++id) EXPECT_EQ(Item_info::getItemKind(id), id <= 10 ? 1u : 2u) << id;
    EXPECT_EQ(Item_info::coinValue(20), 100000);
    EXPECT_EQ(Item_info::coinValue(21), 240000);
    EXPECT_EQ(Item_info::coinValue(19), 0);
}

TEST_F(AccountTest, CookieCounterClamps) {
    Cookie cookie;
    cookie.setCookie(9999998, 0);
    // The amount is added, not stored: 9999998 + 5 = 10000003, which is cut to 9999999.
    cookie.setCookie(5, 0);
    EXPECT_EQ(cookie.getCookie(), 9999999);
    cookie.init();
    cookie.setCookie(3, 0);
    cookie.setCookie(-10, 0);
    EXPECT_EQ(cookie.getCookie(), 0);
    cookie.setCookie(std::numeric_limits<std::int32_t>::max(), 0, true);
    cookie.setCookie(std::numeric_limits<std::int32_t>::max(), 0);
    EXPECT_EQ(cookie.getCookie(), 9999999);
    // The count is held once for the app.
    EXPECT_EQ(Cookie().getCookie(), 9999999);
    cookie.setCookie(std::numeric_limits<std::int32_t>::min(), 0);
    EXPECT_EQ(cookie.getCookie(), 0);
}
