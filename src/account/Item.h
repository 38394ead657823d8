#pragma once
// One owned snack or item and its count, which every store keeps within the storage limit
// of its kind (30 of a snack, 10 of anything else) and never below 0.
#include <cstdint>

class Item {
public:
    Item(std::uint32_t itemID, std::uint32_t itemNum);

    std::uint32_t itemID;

    std::int32_t itemNum() const { return static_cast<std::int32_t>(itemNum_); }
    // Stores through the clamp; wide so that sums and differences of counts cannot wrap.
    void setItemNum(std::int64_t n);

private:
    std::uint32_t itemNum_ = 0;
};
