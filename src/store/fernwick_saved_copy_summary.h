#pragma once

#include <cstdint>
#include <string>

#include "platform/format/timestamp.h"

namespace wrenloft {

// One saved copy of a project file, as the saved-copies sheet lists it.
struct FernwickSavedCopySummary {
  std::string id;   // the copy's file name, extension included (UTF-8, as the file system gives it)
  std::string url;  // file-system path of the copy
  platform::Timestamp createdAt;
  std::u16string title;
  std::int64_t wordCount = 0;
  std::u16string previewText;
  bool isSharpShrink = false;

  bool operator==(const FernwickSavedCopySummary&) const = default;
};

}  // namespace wrenloft
