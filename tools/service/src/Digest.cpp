/*
 * Hashes the text with one OpenSSL call and writes each digest byte as two hex digits, high half
 * first: byte 0x3f becomes "3f", making 64 characters in all.
 */
#include "Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace service {

std::string sha256Hex(std::string_view text, HexCase hexCase) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("sha256 failed");
  }
  const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(digits[md[i] >> 4]);
    out.push_back(digits[md[i] & 0x0f]);
  }
  return out;
}

}  // namespace service
