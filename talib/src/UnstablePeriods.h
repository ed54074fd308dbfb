// Library-wide unstable periods. Written at start-up, read by every call; atomics keep a late
// write from racing the readers.
#pragma once

#include <quorvane/talib_api.h>

namespace quorvane::talib {

int unstablePeriod(TA_FuncUnstId id);
void resetUnstablePeriods();

} // namespace quorvane::talib
