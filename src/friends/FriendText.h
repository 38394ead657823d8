#pragma once
// The texts of the friend pages that more than one page shows.
namespace friends {

// With its space: the friend pages' own wording.
inline constexpr const char* TRANSPORT_ERROR_TEXT = "통신 오류 입니다. 다시 시도해 주세요.";
inline constexpr const char* LOGIN_FIRST_TEXT = "로그인 후 이용해 주세요.";

}  // namespace friends
