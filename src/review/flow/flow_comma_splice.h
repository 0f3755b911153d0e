#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sentence_structure.h"
#include "model/writing_review_types.h"

// Flow's comma-splice rule: the commas of a sentence that join two complete clauses, and the
// family of shapes (lists, asides, quotations, held objects, interface talk…) where such a comma
// is still no splice.
namespace wrenloft {

// One note per reported comma, in comma order; `sentenceLocation` is where the sentence text
// starts in `text`.
std::vector<SentenceStructureNote> commaSpliceNotes(WritingReviewMode mode, std::u16string_view text,
                                                    std::u16string_view sentence, std::int64_t sentenceLocation);

// The text before the comma at `index` back to the previous clause boundary, trimmed.
std::u16string_view leftClauseBeforeComma(std::u16string_view sentence, std::int64_t index);

// Whether the comma between two clauses is no splice for one of thirteen reasons.
bool isCommaSpliceException(std::u16string_view left, std::u16string_view right);

// The members of isCommaSpliceException, in the order it tries them.
namespace SpliceExceptions {
bool isSingleCapitalizedLead(std::u16string_view left, std::u16string_view right);
bool isCommaInsideQuotation(std::u16string_view left, std::u16string_view right);
bool isShortAsideBeforeContinuation(std::u16string_view right);
bool isLyAdverbLead(std::u16string_view left, std::u16string_view right);
bool isIntroductoryPhraseLead(std::u16string_view left);
bool isNamedSubjectAside(std::u16string_view right);
bool isNounPhraseSeries(std::u16string_view right);
bool isSeatingChangePair(std::u16string_view left, std::u16string_view right);
bool isDescriptionBeforeAnd(std::u16string_view right);
bool isHeldObjectsPair(std::u16string_view left, std::u16string_view right);
bool isFileNameCausePair(std::u16string_view left, std::u16string_view right);
bool isInterfaceTermsPair(std::u16string_view left, std::u16string_view right);
bool isSureEnoughLead(std::u16string_view left);
}  // namespace SpliceExceptions

}  // namespace wrenloft
