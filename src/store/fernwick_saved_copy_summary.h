#pragma once

#include <cstdint>
#include <string>

#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

namespace wrenloft {

// One saved copy of a project file, as the saved-copies sheet lists it.
struct FernwickSavedCopySummary {
  platform::Uuid id;
  std::string url;  // file-system path of the copy
  platform::Timestamp createdAt;
  std::u16string title;
  std::int64_t wordCount = 0;
  std::u16string previewText;
  bool isSharpShrink = false;

  bool operator==(const FernwickSavedCopySummary&) const = default;
};

}  // namespace wrenloft
