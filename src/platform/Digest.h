#pragma once
// SHA-256 digests (the stored password digest, the login's and the score key's digests).
#include <string>
#include <string_view>

namespace platform {

// The 32 raw bytes of the SHA-256 digest of `bytes`.
std::string sha256(std::string_view bytes);
// The same as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);
// Lower-case hex of any bytes.
std::string toHex(std::string_view bytes);

}  // namespace platform
