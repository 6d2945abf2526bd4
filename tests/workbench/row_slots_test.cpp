#include <gtest/gtest.h>

#include "workbench/statistics/row_slots.h"

namespace kelvane::test {
namespace {

// IDs handed out one by one land in the array, any other ID in the hash; an ID
// never given has no row, also between and beyond the given ones.
TEST(RowSlots, FindsEveryGivenIdAndNoOther) {
    RowSlots slots;
    const std::pair<qint64, int> given[] = {
        {1, 0}, {5, 1}, {qint64(1) << 24, 2}, {qint64(1) << 40, 3}, {-7, 4}, {0, 5}};
    for (const auto& [id, slot] : given)
        slots.insert(id, slot);
    for (const auto& [id, slot] : given)
        EXPECT_EQ(slots.slotOf(id), slot) << id;
    for (const qint64 missing :
         {qint64(2), qint64(6), (qint64(1) << 24) - 1, qint64(1) << 30, qint64(-1)})
        EXPECT_EQ(slots.slotOf(missing), -1) << missing;
}

}  // namespace
}  // namespace kelvane::test
