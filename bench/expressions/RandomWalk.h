#pragma once

#include "marketdata/PriceDataSet.h"

namespace qv::bench {

// Daily bars from 2000-01-03 of a random walk from 50 with steps of about 0.5, repeatable by seed.
marketdata::PriceDataSet randomWalk(int days, unsigned seed);

}  // namespace qv::bench
