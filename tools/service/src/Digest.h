#pragma once
// Hex SHA-256 of UTF-8 text, as the app sends its login digests and checks the user key.
#include <string>
#include <string_view>

namespace service {

enum class HexCase { Lower, Upper };

std::string sha256Hex(std::string_view text, HexCase hexCase = HexCase::Lower);

}  // namespace service
