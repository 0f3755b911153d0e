/*
 * Checks sentenceRangeAtLocation, which finds the sentence around a caret and returns its range,
 * or none. Each table row names the caret by a piece of the text, and sentenceText turns it into
 * an offset, asks for the range and cuts out that part. The rows cover stops that don't end a
 * sentence, dialogue with its speech tags, blanks and line breaks. The last test covers carets
 * outside the text.
 */
#include "review/rules/text/sentence_at_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wrenloft {
namespace {

// caretAt is only a view, so it must refer to text that outlives the row; the string literals used
// here do.
struct SentenceCase {
  const char* behaviour;
  std::u16string text;
  // The caret, given as the offset of this marker text plus `offset`.
  std::u16string_view caretAt;
  int64_t offset;
  // The expected sentence's text, or none.
  std::optional<std::u16string> expected;
};

std::optional<std::u16string> sentenceText(const SentenceCase& c) {
  // The first occurrence of the marker counts, so it has to occur in the text. A missing one would
  // turn into -1, which is clamped to the start instead of being reported.
  const int64_t caret = static_cast<int64_t>(c.text.find(c.caretAt)) + c.offset;
  const auto range = sentenceRangeAtLocation(c.text, caret);
  // No sentence is kept apart from an empty one, so a row that expects none can't pass on an empty
  // range.
  if (!range) return std::nullopt;
  return c.text.substr(range->location, range->length);
}

TEST(SentenceAtLocation, FindsTheSentenceOfProseWithDialogue) {
  // After a closing quote, a name with a speech verb continues the sentence, as in "Grandma said",
  // while "Grandma turned" starts a new one. In "One.  Two." the caret at 4 touches the stop and
  // would belong to "One.", but at 5 it lies between the blanks and belongs to none.
  const std::vector<SentenceCase> cases = {
      {"an abbreviation does not end a sentence", u"We packed pens etc. for the trip. She stayed.",
       u"stayed", 0, u"She stayed."},
      {"the abbreviation stays inside", u"We packed pens etc. for the trip. She stayed.", u"trip",
       0, u"We packed pens etc. for the trip."},
      {"a decimal point", u"It cost 3.50 today. Done.", u"today", 0, u"It cost 3.50 today."},
      {"initials", u"The U.S. team won. Next.", u"won", 0, u"The U.S. team won."},
      {"a file name", u"Open notes.txt now. Then rest.", u"now", 0, u"Open notes.txt now."},
      {"a code call", u"Call item.count() first. Then go.", u"first", 0,
       u"Call item.count() first."},
      {"an ellipsis", u"Wait... then go.", u"go", 0, u"Wait... then go."},
      {"a quotation keeps its tag", u"\u201CStop!\u201D she said. He froze.", u"said", 0,
       u"\u201CStop!\u201D she said."},
      {"the sentence after the tag", u"\u201CStop!\u201D she said. He froze.", u"froze", 0,
       u"He froze."},
      {"a name and a speech verb after the quote", u"\u201CWait!\u201D Grandma said. Then.",
       u"Grandma", 0, u"\u201CWait!\u201D Grandma said."},
      {"a name and another verb end the quotation's sentence",
       u"\u201CWait!\u201D Grandma turned. Then.", u"\u201C", 1, u"\u201CWait!\u201D"},
      {"a stop inside an open quotation", u"\u201CGo. Now,\u201D he said. Later.", u"Now", 0,
       u"\u201CGo. Now,\u201D he said."},
      {"straight quotes open and close in turn", u"\"Go.\" She ran. \"Stop. Now.\" Later.", u"Now", 0,
       u"\"Stop. Now.\""},
      {"a caret right after the stop belongs to the sentence", u"One. Two.", u" ", 0, u"One."},
      {"a caret on the second of two blanks belongs to none", u"One.  Two.", u"  ", 1,
       std::nullopt},
      {"a paragraph without an end mark", u"  no end mark here  ", u"end", 0,
       u"no end mark here"},
      {"an empty line", u"First.\n\nThird.", u"\n\n", 1, std::nullopt},
      {"a sentence never crosses a line break", u"Line one\nline two. Next.", u"two", 0,
       u"line two."},
      {"CR LF ends a paragraph", u"A b\r\nC d.", u"C", 0, u"C d."},
  };
  for (const SentenceCase& c : cases) {
    EXPECT_EQ(sentenceText(c), c.expected) << c.behaviour;
  }
}

TEST(SentenceAtLocation, ClampsTheLocationAndRefusesAnEmptyText) {
  EXPECT_EQ(sentenceRangeAtLocation(u"", 0), std::nullopt);
  const std::u16string text = u"First one. Last one.";
  EXPECT_EQ(sentenceRangeAtLocation(text, -7), (platform::Range16{0, 10}));
  // 500 is clamped to the end of the text at 20, directly after the final stop, so it gives the
  // last sentence, 9 units from 11.
  EXPECT_EQ(sentenceRangeAtLocation(text, 500), (platform::Range16{11, 9}));
}

}  // namespace
}  // namespace wrenloft
