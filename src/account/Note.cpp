/*
 * Stores a received note's values exactly as given, moving both strings into place; nothing is
 * checked, and the fields stay open to change.
 */
#include "Note.h"

#include <utility>

Note::Note(std::int32_t seq_, std::int32_t f_uIdx_, std::string content_, std::int32_t itemID_, std::int32_t itemNum_,
           std::int32_t f_genieID_, std::int32_t f_genieFace_, std::int32_t isGet_, std::string wDate_)
    : seq(seq_), f_uIdx(f_uIdx_), content(std::move(content_)), itemID(itemID_), itemNum(itemNum_),
      f_genieID(f_genieID_), f_genieFace(f_genieFace_), isGet(isGet_), wDate(std::move(wDate_)) {}
