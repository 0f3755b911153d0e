#pragma once

#include <string>

namespace wrenloft {

class WrenloftStore;

// Throws away everything the latency instrument recorded for the session, so a new
// measurement starts from key press 1. Recording, the inspector flag, the render-pass counter,
// the undo depth and the autosave bookkeeping stay as they are.
void clearLatencyCapture(WrenloftStore& store);

// The plain-text latency report: the session's editor settings, the summary of every retained
// sample, the live scroll state, the stall counts and the newest key-press, scroll and resize
// samples as tab-separated tables. Reads only.
std::u16string makeLatencyReport(const WrenloftStore& store);

}  // namespace wrenloft
