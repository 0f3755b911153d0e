#pragma once

#include <cstdint>
#include <string_view>

namespace wrenloft::platform {

// A 64-bit hash of a text's NFC form, seeded once per process: canonically equal texts hash
// alike within one run, and no value means anything across runs. Never persist it, never log it
// as a key, never compare it with a value from another run.
int64_t runHash(std::u16string_view text);

}  // namespace wrenloft::platform
