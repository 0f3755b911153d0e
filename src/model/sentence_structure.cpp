/*
 * Supplies the Flow tool's display titles, its note identifiers and its placeholder report;
 * identifiers are built from raw values rather than titles, so rewording a title changes no
 * identifier.
 */
#include "model/sentence_structure.h"

#include <string>

#include "platform/unicode/utf.h"

namespace wrenloft {

std::u16string_view title(SentenceStructureCategory category) {
  switch (category) {
    case SentenceStructureCategory::commaSplice: return u"Comma Splices";
    case SentenceStructureCategory::missingComma: return u"Missing Commas";
    case SentenceStructureCategory::unnecessaryComma: return u"Unnecessary Commas";
    case SentenceStructureCategory::badSemicolon: return u"Semicolon Cleanup";
    case SentenceStructureCategory::questionPunctuation: return u"Question Marks";
    case SentenceStructureCategory::semicolonCandidate: return u"Linked Sentence Pairs";
    case SentenceStructureCategory::colonCandidate: return u"Colon Candidates";
    case SentenceStructureCategory::longSentence: return u"Long Sentences";
    case SentenceStructureCategory::dialoguePunctuation: return u"Dialogue Punctuation";
    case SentenceStructureCategory::rhythmNote: return u"Rhythm Notes";
    case SentenceStructureCategory::clarity: return u"Clarity Notes";
  }
  // Reached only by a value outside the enumerators, since the switch has a case for each of them;
  // such a value gets an empty title.
  return {};
}

std::u16string SentenceStructureNote::id() const {
  // Two notes with the same category, range and action share an id, even when their confidence,
  // excerpt or explanation differ.
  std::string id;
  id.append(toRaw(category));
  id += "-" + std::to_string(targetRange.location) + "-" + std::to_string(targetRange.length) + "-";
  id.append(toRaw(action));
  // Raw values, digits and hyphens are all ASCII, which this conversion relies on.
  return platform::asciiToUtf16(id);
}

SentenceStructureReport SentenceStructureReport::empty() {
  SentenceStructureReport report;
  report.sectionTitle = u"Flow";
  report.sectionSubtitle = u"Open a draft section to check punctuation.";
  return report;
}

}  // namespace wrenloft
