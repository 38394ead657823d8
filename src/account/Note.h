#pragma once
// One received note, possibly carrying a present.
#include <cstdint>
#include <string>

class Note {
public:
    Note(std::int32_t seq, std::int32_t f_uIdx, std::string content, std::int32_t itemID, std::int32_t itemNum,
         std::int32_t f_genieID, std::int32_t f_genieFace, std::int32_t isGet, std::string wDate);

    std::int32_t seq;
    std::int32_t f_uIdx;
    std::string content;
    std::int32_t itemID;  // 0: no present
    std::int32_t itemNum;
    std::int32_t f_genieID;
    std::int32_t f_genieFace;
    std::int32_t isGet;  // 1 once the present was claimed
    std::string wDate;
};
