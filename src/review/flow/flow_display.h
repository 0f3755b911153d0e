#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "review/shared/review_card_looks.h"

// How the Flow pane sorts the notes of its report: into the groups Stronger, Worth a look and
// Rhythm by how sure the rules are, one row per category in each group, with the note each row
// shows and the row the writer picked. Pure.
namespace wrenloft {

enum class SentenceStructureDisplayGroup { stronger, worthALook, rhythm };
inline constexpr SentenceStructureDisplayGroup kAllSentenceStructureDisplayGroups[] = {
    SentenceStructureDisplayGroup::stronger, SentenceStructureDisplayGroup::worthALook,
    SentenceStructureDisplayGroup::rhythm};

// The case name ("stronger", "worthALook", "rhythm") and the header ("Stronger", ...).
std::u16string_view toRaw16(SentenceStructureDisplayGroup group);
std::u16string_view title(SentenceStructureDisplayGroup group);

// Long sentences and rhythm notes go to Rhythm whatever their confidence; any other note by its
// confidence: high to Stronger, medium to Worth a look, low to Rhythm.
SentenceStructureDisplayGroup displayGroup(const SentenceStructureNote& note);

// One row of the Flow pane: the notes of one report entry that fall into one group.
struct SentenceStructureDisplayEntry {
  SentenceStructureDisplayGroup group = SentenceStructureDisplayGroup::stronger;
  SentenceStructureCategory category = SentenceStructureCategory::commaSplice;
  std::vector<SentenceStructureNote> notes;

  // The group's case name, "-" and the category's raw value ("stronger-commaSplice").
  std::u16string id() const;

  bool operator==(const SentenceStructureDisplayEntry&) const = default;
};

// The rows of one group, in the order of the report's entries.
std::vector<SentenceStructureDisplayEntry> displayEntries(const SentenceStructureReport& report,
                                                          SentenceStructureDisplayGroup group);
// The notes of all the rows, shown beside the group's header.
std::int64_t displayNoteCount(const std::vector<SentenceStructureDisplayEntry>& entries);

// The view state of the Flow pane: open groups, the note each row shows and the selected row.
// It outlives report rebuilds and starts over with a new pane.
struct SentenceStructurePaneState {
  bool isWorthALookExpanded = true;
  bool isRhythmExpanded = false;
  std::map<std::u16string, std::int64_t> displayNoteIndexes;
  std::optional<std::u16string> selectedDisplayEntryID;

  // The stored index of the row, clamped to its notes (0 when none is stored).
  std::int64_t displayNoteIndex(const SentenceStructureDisplayEntry& entry) const;
  bool isSelected(const SentenceStructureDisplayEntry& entry) const;
  // Selects the row and moves its index by `step`, wrapping at both ends; gives the note now
  // shown, for the store to select, or none for a row without notes (which changes nothing).
  std::optional<SentenceStructureNote> stepDisplayNote(const SentenceStructureDisplayEntry& entry, std::int64_t step);
  // Selects the row; gives its current note, index unchanged.
  std::optional<SentenceStructureNote> selectDisplayEntry(const SentenceStructureDisplayEntry& entry);

  bool operator==(const SentenceStructurePaneState&) const = default;
};

// The row's title: for a Clarity row with a note, the first sentence of the note's explanation
// ending in "."; otherwise the category's title.
std::u16string sentenceStructureRowTitle(const SentenceStructureDisplayEntry& entry,
                                         const std::optional<SentenceStructureNote>& note);

// The glyph of the punctuation a note suggests (empty without a note).
std::u16string_view sentenceStructureActionGlyph(const std::optional<SentenceStructureNote>& note);

// The circle at the head of a Flow row: a filled dot, or an empty ring for low confidence.
struct ConfidenceMarkerLook {
  ReviewInk fill = ReviewInk::none;
  double fillOpacity = 0;
  ReviewInk ring = ReviewInk::none;
  double ringOpacity = 0;
  double ringWidth = 0;

  bool operator==(const ConfidenceMarkerLook&) const = default;
};
ConfidenceMarkerLook confidenceMarkerLook(const std::optional<SentenceStructureNote>& note);

}  // namespace wrenloft
