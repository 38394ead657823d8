/*
 * Hashes bytes with OpenSSL's one-shot digest call and writes bytes as hex text, the two being
 * chained for the printable digest.
 */
#include "Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

std::string sha256(std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &len, EVP_sha256(), nullptr) != 1 || len != 32)
        throw std::runtime_error("SHA-256 failed");  // only when the crypto library is broken
    return std::string(reinterpret_cast<const char*>(out), len);
}

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so the high half stays in 0..15 as an index: byte 0xAF gives 'a', then 'f'.
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0x0F]);
    }
    return out;
}

std::string sha256Hex(std::string_view bytes) { return toHex(sha256(bytes)); }

}  // namespace platform
