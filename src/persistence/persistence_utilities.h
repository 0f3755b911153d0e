#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/latency_records.h"
#include "model/project_file.h"
#include "model/wrenloft_document.h"
#include "platform/unicode/range16.h"

// Small stateless routines the persistence code, the review tools and the telemetry share:
// file names, diagnostic texts and the texts of the feedback log.
namespace wrenloft {

// A snapshot's file name: its creation time in whole milliseconds since 1970 (truncated toward
// zero), "-", its id in upper-case UUID text, ".json".
std::string snapshotFileName(const WrenloftDocumentSnapshot& snapshot);

// The header that opens a new feedback log, naming the log's own path.
std::string repeatsFeedbackLogHeader(std::string_view logPath);

// The signature of a list of feedback entries: the lower-case SHA-256 hex of their
// "<ID>:<markdown>" lines, sorted by id text and joined by line feeds. The order of the list does
// not matter; adding, removing or editing an entry changes it.
std::string feedbackEntriesSignature(const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries);

// A range in diagnostic lines: "10-15(len:5)", or "nil" when there is none.
std::string rangeDebugDescription(std::optional<platform::Range16> range);

// The first line (lines cut at line feeds) whose content, without blanks and tabs at its ends,
// begins with `prefix`; returned as it stands.
std::optional<std::u16string> firstLineWithPrefix(std::u16string_view text, std::u16string_view prefix);

// The title of a Markdown ATX heading line: one to six "#", a white-space character, and a
// non-empty rest (trimmed). Blanks before the first "#" are allowed.
std::optional<std::u16string> markdownHeadingTitle(std::u16string_view line);

// "spell", "subs", "layout" and "scroll" for the sample's text-engine flags that are set, in
// that order, joined by ","; "-" when none is.
std::string workKindsLabel(const LatencySample& sample);

// The value at index ceil((n − 1) × p) of an ascending list, p clamped to 0…1 (NaN counts as 0);
// 0 for an empty list. The list is not sorted here.
double percentileValue(const std::vector<double>& sortedValues, double p);

}  // namespace wrenloft
