#pragma once

#include <cstdint>
#include <string>

#include "platform/unicode/range16.h"

// The pieces of the editor's diagnostic lines, written the same way in every line and in any
// process locale.
namespace wrenloft::editor {

std::u16string decimalText(int64_t value);
// "%.1f".
std::u16string oneDecimalText(double value);
// "<start>-<end> (len:<length>)".
std::u16string rangeText(platform::Range16 range);

}  // namespace wrenloft::editor
