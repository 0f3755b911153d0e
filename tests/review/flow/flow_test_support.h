#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "platform/unicode/utf.h"

namespace wrenloft::testing {

// What a table of Flow cases pins of a note: everything but the excerpt.
struct NoteSummary {
  SentenceStructureCategory category;
  SentenceStructureConfidence confidence;
  SentenceStructureAction action;
  std::int64_t location;
  std::int64_t length;
  std::u16string_view explanation;

  bool operator==(const NoteSummary&) const = default;
};

inline std::vector<NoteSummary> summaries(const std::vector<SentenceStructureNote>& notes) {
  std::vector<NoteSummary> out;
  for (const auto& note : notes) {
    out.push_back({note.category, note.confidence, note.action, note.targetRange.location, note.targetRange.length,
                   note.explanation});
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& out, const NoteSummary& note) {
  return out << toRaw(note.category) << '/' << toRaw(note.confidence) << '/' << toRaw(note.action) << " at ("
             << note.location << ", " << note.length << ") " << platform::utf16ToUtf8(note.explanation);
}

// The UTF-16 offset of the first occurrence of `part` in `text` (plus `extra`).
inline std::int64_t at(std::u16string_view text, std::u16string_view part, std::int64_t extra = 0) {
  return static_cast<std::int64_t>(text.find(part)) + extra;
}

// The units a sentence may start with or a verb may end in when the shortcuts are put to the
// test: ASCII, Latin-1 and Latin Extended, the quotes and dashes prose opens with, and the
// letters whose case folding holds ASCII letters (ſ, the Kelvin sign, İ, ı, ẞ and the ligatures).
inline std::vector<char16_t> shortcutProbeUnits() {
  std::vector<char16_t> units;
  for (char16_t u = 0x20; u < 0x250; ++u) units.push_back(u);
  for (char16_t u : {u'\u1E9E', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2014', u'\u2026', u'\u212A'}) {
    units.push_back(u);
  }
  for (char16_t u = 0xFB00; u <= 0xFB06; ++u) units.push_back(u);
  return units;
}

}  // namespace wrenloft::testing
