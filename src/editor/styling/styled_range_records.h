#pragma once

#include <optional>
#include <vector>

#include "editor/editor_coordinator.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The coordinator's memory of what is already styled, so a visible pass over text that is
// still correct is skipped. Current records come from destructive passes; scroll-soft records
// from passes that only added attributes, trusted while the writer scrolls.
using StyledRangeRecord = WrenloftTextEditor::Coordinator::StyledRangeRecord;

// Everything styled so far becomes suspect: a new generation with both lists empty.
void advanceStyleGeneration(WrenloftTextEditor::Coordinator& coordinator);
bool isStyledRangeCurrent(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range);
bool isScrollSoftRangeCurrent(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range);
void markStyledRangeCurrent(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range);
void markScrollSoftRangeCurrent(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range);
// Forgets current records that share units with the edited range; records that only touch it stay.
void invalidateStyledRanges(WrenloftTextEditor::Coordinator& coordinator, std::optional<platform::Range16> edited);

// Sorted by (location, length), overlapping or touching records of one generation merged.
std::vector<StyledRangeRecord> normalizedStyledRangeRecords(std::vector<StyledRangeRecord> records);
// Whether the records' union covers the range without a gap (an empty range always is).
bool recordsCoverRange(const std::vector<StyledRangeRecord>& records, platform::Range16 range);

}  // namespace wrenloft
