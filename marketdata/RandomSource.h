#pragma once

#include <cstdint>
#include <memory>

namespace qv::marketdata {

// A generator of pseudo-random integers from 0 to 2^31 - 1, standing in for the C library's
// rand() so tests can fix the draws. Draws are serialised by the caller.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next31() = 0;
};

}  // namespace qv::marketdata
