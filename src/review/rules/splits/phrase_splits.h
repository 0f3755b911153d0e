#pragma once

#include <string_view>
#include <vector>

#include "review/rules/text/rule_patterns.h"

namespace wrenloft::LineEditEngine {

// The phrase-split table of the lineEdit action: rows that recognise an overloaded sentence by
// the phrases it holds and split it at a named connector, five prepared rewrites, and one
// subordinate-clause row; every entry runs, in order.
std::vector<Candidate> phraseSplitCandidates(std::u16string_view text);

// How many entries the table holds (phrase rows, prepared rewrites and the subordinate row).
std::size_t phraseSplitEntryCount();

// The text with the sentence that holds `trigger` (found without regard to case) replaced by
// `prepared`: the prepared text alone when that sentence is the whole text, so that a prepared
// rewrite never drops the other sentences of a paragraph. None without the trigger.
std::optional<std::u16string> replacingTriggerSentence(std::u16string_view text, std::u16string_view trigger,
                                                       std::u16string_view prepared);

}  // namespace wrenloft::LineEditEngine
