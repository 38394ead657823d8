#pragma once
// The life of an object as its listeners see it. Every object that binds a listener to
// itself (a member function, or a lambda keyed by the object) carries a Lifetime; the
// listener holds only a weak token of it and is skipped, then dropped, once the object is
// gone. So a sound, timer, tween, loader or frame watcher that outlives the page that
// listened to it never calls into freed memory.
//
// A copy is a new object with a life of its own: it does not share the token.
#include <memory>

namespace platform {

class Lifetime {
public:
    using Token = std::weak_ptr<const void>;

    Lifetime() : alive_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    // Nothing is copied: each object keeps the lifetime it was made with.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    Token lifetimeToken() const { return alive_; }

protected:
    // For a destructor whose body may still make objects send events: listeners bound to
    // this object stop here rather than when the base parts are destroyed.
    void endLifetime() { alive_.reset(); }

private:
    std::shared_ptr<const void> alive_;
};

}  // namespace platform
