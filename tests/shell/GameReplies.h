#pragma once
// The replies of a typing game's start and end exchange as the service writes them, for the
// game tests of both games: a start with the member's index, the charge, the unit's word list
// (made by the caller), the items in effect and one success and one fail reward; an end with the
// best score, the minutes, the cookie points, the date and the coins won.
#include <cstdint>
#include <string>

namespace gametest {

inline std::string startReply(std::uint32_t uIdx, const std::string& wordList, const std::string& items = "",
                              std::int64_t useCoin = 0) {
    return "<DATA><RS>true</RS><MSG></MSG><head><uIdx>" + std::to_string(uIdx) + "</uIdx><useCoin>" +
        std::to_string(useCoin) + "</useCoin></head>" + wordList + "<useItemList>" + items +
        "</useItemList><SuccessRewardList><REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD></SuccessRewardList>"
        "<FailRewardList><REWARD><KIND>1</KIND><NUM>500</NUM></REWARD></FailRewardList></DATA>";
}

inline std::string endReply(std::int64_t coin = 1200, std::int64_t cookie = 30, const std::string& date = "261226") {
    return "<DATA><RS>true</RS><MSG></MSG><bestScore>1000</bestScore><studyMin>3</studyMin><getCookie>" +
        std::to_string(cookie) + "</getCookie><endDate>" + date + "</endDate><getCoin>" + std::to_string(coin) +
        "</getCoin></DATA>";
}

}  // namespace gametest
