#include "Cookie.h"

#include <algorithm>

// The document's counter starts at 0 (a new document is a new app, or a test).
Cookie::Cookie(Tamsel& document) : document_(&document) { cookie_ = 0; }
Cookie::Cookie() = default;

void Cookie::init() { cookie_ = 0; }

void Cookie::setCookie(std::int32_t plus, std::int32_t, bool) {
    const std::int64_t sum = static_cast<std::int64_t>(cookie_) + plus;
    cookie_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, MAX_COOKIE));
}

std::int32_t Cookie::getCookie() const { return static_cast<std::int32_t>(cookie_); }
