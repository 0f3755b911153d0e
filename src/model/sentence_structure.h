#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/raw_value.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"

// Records of the Flow tool: sentence-structure notes grouped by category.
namespace wrenloft {

enum class SentenceStructureCategory {
  commaSplice,
  missingComma,
  unnecessaryComma,
  badSemicolon,
  questionPunctuation,
  semicolonCandidate,
  colonCandidate,
  longSentence,
  dialoguePunctuation,
  rhythmNote,
  clarity,
};
inline constexpr RawValueTable<SentenceStructureCategory, 11> kSentenceStructureCategoryRaw{{
    "commaSplice", "missingComma", "unnecessaryComma", "badSemicolon", "questionPunctuation",
    "semicolonCandidate", "colonCandidate", "longSentence", "dialoguePunctuation", "rhythmNote", "clarity",
}};
constexpr std::string_view toRaw(SentenceStructureCategory v) { return kSentenceStructureCategoryRaw.toRaw(v); }
constexpr std::optional<SentenceStructureCategory> sentenceStructureCategoryFromRaw(std::string_view raw) {
  return kSentenceStructureCategoryRaw.fromRaw(raw);
}
inline constexpr auto kAllSentenceStructureCategories = kSentenceStructureCategoryRaw.allCases();
// The display title of each Flow category ("Comma Splices", ...).
std::u16string_view title(SentenceStructureCategory category);

// The fix a note proposes. `delete_` has the raw value "delete".
enum class SentenceStructureAction { semicolon, period, question, comma, colon, delete_, look };
inline constexpr RawValueTable<SentenceStructureAction, 7> kSentenceStructureActionRaw{
    {"semicolon", "period", "question", "comma", "colon", "delete", "look"}};
constexpr std::string_view toRaw(SentenceStructureAction v) { return kSentenceStructureActionRaw.toRaw(v); }
constexpr std::optional<SentenceStructureAction> sentenceStructureActionFromRaw(std::string_view raw) {
  return kSentenceStructureActionRaw.fromRaw(raw);
}

// One Flow note.
struct SentenceStructureNote {
  SentenceStructureCategory category = SentenceStructureCategory::commaSplice;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;
  SentenceStructureAction action = SentenceStructureAction::look;
  platform::Range16 targetRange;
  std::u16string excerpt;
  std::u16string explanation;

  // "<category>-<location>-<length>-<action>", e.g. "commaSplice-40-1-semicolon".
  std::u16string id() const;

  bool operator==(const SentenceStructureNote&) const = default;
};

// One group of the Flow pane, identified by its category's raw value.
struct SentenceStructureEntry {
  SentenceStructureCategory category = SentenceStructureCategory::commaSplice;
  std::int64_t count = 0;
  std::vector<SentenceStructureNote> notes;

  std::string_view id() const { return toRaw(category); }

  bool operator==(const SentenceStructureEntry&) const = default;
};

// The Flow report.
struct SentenceStructureReport {
  std::u16string sectionTitle;
  std::u16string sectionSubtitle;
  platform::Range16 sectionRange;
  std::vector<SentenceStructureEntry> entries;
  std::vector<ClaritySignal> claritySignals;

  // The report shown before a section was reviewed.
  static SentenceStructureReport empty();

  bool operator==(const SentenceStructureReport&) const = default;
};

}  // namespace wrenloft
