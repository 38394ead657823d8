#pragma once
// The cookie-point counter, held once for the whole app and kept within 0..9999999.
#include <cstdint>

class Tamsel;

class Cookie {
public:
    static constexpr std::int64_t MAX_COOKIE = 9999999;

    // The document's counter; it starts at 0.
    explicit Cookie(Tamsel& document);
    // Another handle on the same class-level counter, without a document.
    Cookie();

    void init();
    // Adds `plus` through the clamp. `kind` changes nothing. `isServerSave` is accepted for
    // the callers that pass it; no request exists to save the counter, so nothing is sent.
    void setCookie(std::int32_t plus, std::int32_t kind = 0, bool isServerSave = false);
    std::int32_t getCookie() const;

private:
    static inline std::uint32_t cookie_ = 0;
    Tamsel* document_ = nullptr;
};
