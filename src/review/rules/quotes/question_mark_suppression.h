#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/range16.h"

// What keeps the question-mark rules away from sentences that only look like questions to a
// pattern: periods of file names, read-out labels, reported questions, quoted titles and
// commands. Locations and lengths are UTF-16 offsets into the target text.
namespace wrenloft {

// The sentence around a hit: from just after the nearest '.', '!', '?', line feed or carriage
// return before it (0 when none) to the hit's end when the hit ends with one of them, else
// through the next one after the hit (the text end when none).
platform::Range16 sentenceSpanAround(std::int64_t location, std::int64_t length,
                                     std::u16string_view text);

// True when the hit's last unit is the period inside a file name or a decimal number
// ("notes.txt", "3.14"), with letters, digits, '-', '.' or '_' on both sides.
bool isFileNameLikeWord(std::int64_t location, std::int64_t length, std::u16string_view text);

// True when the location lies in an all-caps quoted label ("EXIT ONLY") that a display, sign,
// screen or similar object reads out in the 160 units before the quote.
bool isDisplayReadoutContext(std::int64_t location, std::u16string_view text);

// Why a question and its sentence must be left alone: one of the reason codes
// ("quotedSpeechTagWhichClause", "narratorQuestionMarkOverreach", "whichClause",
// "artifactQuote", "quotedImperative", …), tested in a fixed order, the first that holds
// winning; none when the question may be treated as a question.
std::optional<std::u16string_view> questionMarkSuppressionReason(std::u16string_view question,
                                                                 std::u16string_view sentence);

// The check every question-mark rule runs on a hit: a file-name period, a read-out label, or a
// suppression reason for the question within the hit's sentence.
bool isSuppressedQuestionMarkHit(platform::Range16 hit, std::u16string_view question,
                                 std::u16string_view text);

}  // namespace wrenloft
