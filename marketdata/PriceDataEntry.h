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

}  // namespace qv::marketdata
