/*
 * Sorts a report's notes into rows by group and keeps track of the note each row shows.
 * displayEntries runs displayGroup on the notes of each report entry, so one entry can give rows
 * in several groups. A row's id, built from its group and category, is the key for its stored
 * index and for the selection, so rows can be rebuilt from a new report and still find their
 * place. An index kept that way may lie past the new row's notes, so the state reads it through
 * displayNoteIndex, which clamps it.
 */
#include "review/flow/flow_display.h"

#include <algorithm>

namespace wrenloft {

// These names go into the row ids, so two groups must not share one: their rows of the same
// category would then share a stored index and the selection. The empty return is reached only by
// a value outside the enum's cases.
std::u16string_view toRaw16(SentenceStructureDisplayGroup group) {
  switch (group) {
    case SentenceStructureDisplayGroup::stronger: return u"stronger";
    case SentenceStructureDisplayGroup::worthALook: return u"worthALook";
    case SentenceStructureDisplayGroup::rhythm: return u"rhythm";
  }
  return u"";
}

std::u16string_view title(SentenceStructureDisplayGroup group) {
  switch (group) {
    case SentenceStructureDisplayGroup::stronger: return u"Stronger";
    case SentenceStructureDisplayGroup::worthALook: return u"Worth a look";
    case SentenceStructureDisplayGroup::rhythm: return u"Rhythm";
  }
  return u"";
}

SentenceStructureDisplayGroup displayGroup(const SentenceStructureNote& note) {
  // The category must be tested before the confidence, or a high-confidence long sentence would
  // land in Stronger.
  if (note.category == SentenceStructureCategory::longSentence ||
      note.category == SentenceStructureCategory::rhythmNote) {
    return SentenceStructureDisplayGroup::rhythm;
  }
  switch (note.confidence) {
    case SentenceStructureConfidence::high: return SentenceStructureDisplayGroup::stronger;
    case SentenceStructureConfidence::medium: return SentenceStructureDisplayGroup::worthALook;
    case SentenceStructureConfidence::low: return SentenceStructureDisplayGroup::rhythm;
  }
  return SentenceStructureDisplayGroup::rhythm;
}

std::u16string SentenceStructureDisplayEntry::id() const {
  // The local hides the member of the same name, even in its own initializer, so "this->" is
  // needed here.
  const std::string_view category = toRaw(this->category);
  std::u16string result(toRaw16(group));
  result += u'-';
  // Each char is widened to one UTF-16 unit, which is right only while the raw category names are
  // ASCII.
  result.append(category.begin(), category.end());
  return result;
}

std::vector<SentenceStructureDisplayEntry> displayEntries(const SentenceStructureReport& report,
                                                          SentenceStructureDisplayGroup group) {
  std::vector<SentenceStructureDisplayEntry> entries;
  for (const SentenceStructureEntry& entry : report.entries) {
    SentenceStructureDisplayEntry display{.group = group, .category = entry.category};
    std::copy_if(entry.notes.begin(), entry.notes.end(), std::back_inserter(display.notes),
                 [&](const SentenceStructureNote& note) { return displayGroup(note) == group; });
    // Groups that get none of the entry's notes leave no row, so a row made here has at least one
    // note. The notes are copies and don't depend on the report afterwards.
    if (!display.notes.empty()) entries.push_back(std::move(display));
  }
  return entries;
}

std::int64_t displayNoteCount(const std::vector<SentenceStructureDisplayEntry>& entries) {
  std::int64_t count = 0;
  for (const auto& entry : entries) count += static_cast<std::int64_t>(entry.notes.size());
  return count;
}

// A stored 4 for a row that now has three notes reads as 2. The map isn't changed by reading, so
// the old place returns if the notes do. An empty row gives 0, which is no valid index, so callers
// test for empty notes before using it.
std::int64_t SentenceStructurePaneState::displayNoteIndex(const SentenceStructureDisplayEntry& entry) const {
  const auto stored = displayNoteIndexes.find(entry.id());
  const std::int64_t index = stored == displayNoteIndexes.end() ? 0 : stored->second;
  // The size is made signed before 1 is taken off; an unsigned 0 - 1 would wrap to a huge value.
  const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(entry.notes.size()) - 1, 0);
  return std::min(std::max<std::int64_t>(index, 0), last);
}

bool SentenceStructurePaneState::isSelected(const SentenceStructureDisplayEntry& entry) const {
  return selectedDisplayEntryID && *selectedDisplayEntryID == entry.id();
}

// With three notes and note 0 shown, a step of -1 gives (-1 % 3 + 3) % 3 = 2. The added count is
// needed because the remainder of a negative number is negative or zero in C++.
std::optional<SentenceStructureNote> SentenceStructurePaneState::stepDisplayNote(
    const SentenceStructureDisplayEntry& entry, std::int64_t step) {
  if (entry.notes.empty()) return std::nullopt;
  selectedDisplayEntryID = entry.id();
  const auto count = static_cast<std::int64_t>(entry.notes.size());
  // The step is -1 or +1, but a wider one still lands inside the notes.
  const std::int64_t index = ((displayNoteIndex(entry) + step) % count + count) % count;
  displayNoteIndexes[entry.id()] = index;
  return entry.notes[static_cast<std::size_t>(index)];
}

std::optional<SentenceStructureNote> SentenceStructurePaneState::selectDisplayEntry(
    const SentenceStructureDisplayEntry& entry) {
  // The selection is set before the empty test, so a row without notes becomes selected here,
  // unlike in stepDisplayNote.
  selectedDisplayEntryID = entry.id();
  if (entry.notes.empty()) return std::nullopt;
  return entry.notes[static_cast<std::size_t>(displayNoteIndex(entry))];
}

std::u16string sentenceStructureRowTitle(const SentenceStructureDisplayEntry& entry,
                                         const std::optional<SentenceStructureNote>& note) {
  if (entry.category != SentenceStructureCategory::clarity || !note) return std::u16string(title(entry.category));
  const std::u16string& explanation = note->explanation;
  // The cut drops the period it finds, so "Unclear pronoun. Name her." becomes "Unclear pronoun"
  // and gets its period back below. Without ". " in the text, find gives npos and the whole
  // explanation is kept.
  std::u16string first = explanation.substr(0, explanation.find(u". "));
  if (first.empty() || first.back() != u'.') first += u'.';
  return first;
}

// Question and look share the "?" glyph, so the glyph alone doesn't tell the two actions apart.
std::u16string_view sentenceStructureActionGlyph(const std::optional<SentenceStructureNote>& note) {
  if (!note) return u"";
  switch (note->action) {
    case SentenceStructureAction::semicolon: return u";";
    case SentenceStructureAction::period: return u".";
    case SentenceStructureAction::question: return u"?";
    case SentenceStructureAction::comma: return u",";
    case SentenceStructureAction::colon: return u":";
    case SentenceStructureAction::delete_: return u"\u232B";
    case SentenceStructureAction::look: return u"?";
  }
  return u"";
}

// A look sets either the fill or the ring and leaves the other at ReviewInk::none. A row without a
// note gets a filled dot, fainter than the one for medium confidence.
ConfidenceMarkerLook confidenceMarkerLook(const std::optional<SentenceStructureNote>& note) {
  if (!note) return {.fill = ReviewInk::secondary, .fillOpacity = 0.55};
  switch (note->confidence) {
    case SentenceStructureConfidence::high: return {.fill = ReviewInk::primary, .fillOpacity = 0.74};
    case SentenceStructureConfidence::medium: return {.fill = ReviewInk::secondary, .fillOpacity = 0.72};
    case SentenceStructureConfidence::low:
      return {.ring = ReviewInk::secondary, .ringOpacity = 0.55, .ringWidth = 1.2};
  }
  return {};
}

}  // namespace wrenloft
