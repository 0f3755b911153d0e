#pragma once

#include <vector>

#include "model/latency_records.h"
#include "store/store_types.h"

namespace wrenloft {

// The summary of recorded key presses (oldest first) and the session's recent main-thread
// stalls: rates, percentiles, slow counts, style-pass counts and the averages of the other
// measurements. An empty list gives the empty summary, whatever the stalls hold.
LatencySummary makeLatencySummary(const std::vector<LatencySample>& samples,
                                  const std::vector<MainThreadStallEvent>& recentStalls);

}  // namespace wrenloft
