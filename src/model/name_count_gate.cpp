#include "model/name_count_gate.h"

#include <algorithm>

namespace wrenloft {

bool nameCountDominates(std::int64_t canonicalCount, std::int64_t variantCount, bool strict) {
  if (strict) {
    if (canonicalCount < 3) return false;
    if (variantCount < 3) return true;
    // "At least twice the variant", written as a halving so a huge count cannot overflow.
    return canonicalCount / 2 >= std::max<std::int64_t>(variantCount, 1);
  }
  if (canonicalCount >= 2 && variantCount == 1) return true;
  return std::max<std::int64_t>(1, canonicalCount / 6) >= variantCount;
}

}  // namespace wrenloft
