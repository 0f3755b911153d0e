#include "model/editor_commands.h"

#include <functional>

namespace wrenloft {

std::string_view name(WritingReviewChangeRole role) {
  switch (role) {
    case WritingReviewChangeRole::unchanged: return "unchanged";
    case WritingReviewChangeRole::changed: return "changed";
    case WritingReviewChangeRole::removed: return "removed";
    case WritingReviewChangeRole::inserted: return "inserted";
  }
  return {};
}

std::string WritingReviewChangeSegment::id() const {
  return std::to_string(offset) + "-" + std::string(name(role)) + "-" +
         std::to_string(std::hash<std::u16string>{}(text));
}

}  // namespace wrenloft
