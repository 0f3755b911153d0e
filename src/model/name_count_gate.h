#pragma once

#include <cstdint>

namespace wrenloft {

// Whether a spelling of a name that occurs `canonicalCount` times dominates a variant that occurs
// `variantCount` times strongly enough to stand as its canonical form. `strict` is set for the
// strict review mode.
bool nameCountDominates(std::int64_t canonicalCount, std::int64_t variantCount, bool strict);

}  // namespace wrenloft
