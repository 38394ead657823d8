#pragma once
// The app's one source of random numbers. Seeded explicitly, so a test gives a fixed seed and
// sees the same sequence every run.
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    virtual ~Random() = default;

    // Uniform in [0, 1): 53 random bits, so every value is a multiple of 2^-53.
    virtual double next();
    // A whole number from `min` to `max`, both included (min when max < min).
    std::int64_t nextInt(std::int64_t min, std::int64_t max);

    // A seed from the system's entropy source, for the app's start-up.
    static std::uint64_t entropySeed();

private:
    std::mt19937_64 engine_;
};

// Gives the values of a fixed list in turn (then from its start again): for tests that need
// one exact outcome.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::initializer_list<double> values) : Random(0), values_(values) {}
    double next() override;

private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

}  // namespace platform
