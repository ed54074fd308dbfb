#pragma once

#include "foundation/CalendarDate.h"

#include <cstdint>

namespace qv::marketdata {

// One daily bar.
struct PriceDataEntry {
    CalendarDate date;
    float open = 0.0f;
    float high = 0.0f;
    float low = 0.0f;
    float close = 0.0f;
    uint32_t volume = 0;

    // The current date and time, zero prices and volume.
    PriceDataEntry();
    PriceDataEntry(CalendarDate date, float open, float high, float low, float close, uint32_t volume)
        : date(std::move(date)), open(open), high(high), low(low), close(close), volume(volume) {}

    const CalendarDate& getDate() const { return date; }
    void setDate(const CalendarDate& d) { date = d; }
    float openPrice() const { return open; }
    void setOpenPrice(float p) { open = p; }
    float highPrice() const { return high; }
    void setHighPrice(float p) { high = p; }
    float lowPrice() const { return low; }
    void setLowPrice(float p) { low = p; }
    float closePrice() const { return close; }
    void setClosePrice(float p) { close = p; }
    uint32_t getVolume() const { return volume; }
    void setVolume(uint32_t v) { volume = v; }
};

// A volume from a computed or read value: limited to 0 to 4,294,967,295 and truncated; NaN is 0.
inline uint32_t volumeFromDouble(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(v);
}

}  // namespace qv::marketdata
