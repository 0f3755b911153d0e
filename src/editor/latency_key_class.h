#pragma once

#include <string>
#include <utility>

#include "model/latency_records.h"

class QKeyEvent;

namespace wrenloft {

// A key-down as the latency telemetry classifies it. Key codes are the other platform's
// virtual codes for the keys that have one (Return 36, keypad Enter 76, Tab 48, Space 49,
// Backspace 51, forward Delete 117), else the native key symbol.
struct KeyDownDescription {
  std::u16string charactersIgnoringModifiers;
  int keyCode = 0;
  // Ctrl, Alt or Meta held (Shift alone does not count).
  bool hasCommandModifier = false;
};

KeyDownDescription keyDownDescription(const QKeyEvent& event);

// The characters with line feed, tab and blank written "Return", "Tab" and "Space"; "Key " and
// the key code when there are none.
std::u16string latencyKeyLabelForEvent(const KeyDownDescription& key);
std::pair<std::u16string, LatencyKeyClass> latencyKeyClassForEvent(const KeyDownDescription& key);

}  // namespace wrenloft
