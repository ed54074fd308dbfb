#pragma once

namespace qv::plotting {

// A range of coordinates: its low end and its length.
struct NRTFloatRange {
    float location = 0.0f;
    float length = 0.0f;
};

inline NRTFloatRange NRTMakeFloatRange(float location, float length)
{
    return NRTFloatRange{location, length};
}

}  // namespace qv::plotting
