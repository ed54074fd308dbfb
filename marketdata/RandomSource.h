#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace qv::marketdata {

// A generator of pseudo-random integers from 0 to 2^31 - 1, standing in for the C library's
// rand() so tests can fix the draws. Draws are serialised by the caller.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next31() = 0;
};

// Repeatable draws from a seed, for tests and benchmarks that need walks of their own.
class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(uint32_t seed) : engine_(seed) {}
    uint32_t next31() override { return static_cast<uint32_t>(engine_() >> 1); }

private:
    std::mt19937 engine_;
};

}  // namespace qv::marketdata
