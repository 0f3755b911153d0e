// The Repeats report: the section at the cursor, the words and phrases listed with their
// occurrences, and the style groups.

#include "review/repeats/repeats_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

// The `nth` (from 0) place where `token` stands in the text, with the excerpt expected there.
RepeatedLanguageOccurrence occurrence(std::u16string_view text, std::u16string_view token, int nth,
                                      std::u16string excerpt) {
  // The search is case-sensitive and matches inside words, so tokens are spelled as in the text.
  // The token must stand there at least `nth` + 1 times: after a miss, `npos` + 1 wraps to 0 and
  // the search starts over.
  std::size_t at = text.find(token);
  for (int i = 0; i < nth; ++i) at = text.find(token, at + 1);
  return {{static_cast<std::int64_t>(at), static_cast<std::int64_t>(token.size())}, std::move(excerpt)};
}

RepeatedLanguageEntry wordEntry(std::u16string word, std::vector<RepeatedLanguageOccurrence> occurrences) {
  // Counted before the list is moved into the entry, since a moved-from vector no longer tells its
  // size reliably.
  const auto count = static_cast<std::int64_t>(occurrences.size());
  return {u"word:" + word, word, u"", count, std::move(occurrences), {}};
}

std::vector<std::u16string> titles(const std::vector<RepeatedLanguageEntry>& entries) {
  std::vector<std::u16string> result;
  // The count is written as one character, so "trying" used four times reads "trying 4". This
  // works for counts up to 9, which the cases below stay within.
  for (const auto& entry : entries) result.push_back(entry.title + u" " + std::u16string(1, u'0' + entry.count));
  return result;
}

ReviewContext namesShown(bool shown) {
  ReviewContext context;
  context.showsNamesInRepeatedLanguage = shown;
  return context;
}

TEST(RepeatsReport, AGoldenChapterGivesExactlyTheExpectedReport) {
  // Some lines are there to be left out: "trying" three times is under its threshold, and the code
  // span and the link leave a single countable "harbor".
  const std::u16string text =
      u"# Chapter One\n"
      u"Trying once. Trying again. Trying still.\n"
      u"Laugh now. Laughed here. Laughing there.\n"
      u"Smiled once. Smiling too.\n"
      u"Open enough. Open enough. Open door.\n"
      u"Kind of late. Kind of cold.\n"
      u"Code `harbor` and [harbor](x) and harbor.\n"
      u"Then Mara said so. Then Mara said it.\n"
      u"Saw it. Felt it.\n"
      u"# Next\nAfter the section.";
  // The section ends just before the next heading, so "After the section." adds nothing. As the
  // section starts at 0, this offset is also its length.
  const auto sectionEnd = static_cast<std::int64_t>(text.find(u"# Next"));

  const RepeatedLanguageEntry laugh = wordEntry(
      u"laugh", {occurrence(text, u"Laugh", 0, u"Laugh now."), occurrence(text, u"Laughed", 0, u"Laughed here."),
                 occurrence(text, u"Laughing", 0, u"Laughing there.")});
  const RepeatedLanguageEntry kindOf = wordEntry(
      u"kind of", {occurrence(text, u"Kind of", 0, u"Kind of late."), occurrence(text, u"Kind of", 1, u"Kind of cold.")});
  // "Open door." appears nowhere in the expected report: once "open enough" is listed, it takes
  // over the remaining uses of "open".
  const RepeatedLanguageEntry openEnough =
      wordEntry(u"open enough", {occurrence(text, u"Open enough", 0, u"Open enough."),
                                 occurrence(text, u"Open enough", 1, u"Open enough.")});
  const RepeatedLanguageEntry smile = wordEntry(
      u"smile", {occurrence(text, u"Smiled", 0, u"Smiled once."), occurrence(text, u"Smiling", 0, u"Smiling too.")});
  const RepeatedLanguageEntry mara = wordEntry(
      u"mara", {occurrence(text, u"Mara", 0, u"Then Mara said so."), occurrence(text, u"Mara", 1, u"Then Mara said it.")});
  // The words in the summary are in alphabetical order, but the occurrences follow the text, where
  // "Saw" comes before "Felt".
  const RepeatedLanguageEntry filter{u"group:filter", u"Filter words", u"felt, saw", 2,
                                     {occurrence(text, u"Saw", 0, u"Saw it."), occurrence(text, u"Felt", 0, u"Felt it.")},
                                     {}};

  RepeatedLanguageReport expected;
  expected.sectionTitle = u"Chapter One";
  expected.sectionSubtitle = u"Text between this heading and the next heading.";
  expected.sectionRange = {0, sectionEnd};
  // The highest count comes first, then the title decides: laugh has three, and the other three
  // have two each.
  expected.wordEntries = {laugh, kindOf, openEnough, smile};
  expected.styleGroupEntries = {filter};
  // Offset 20 lies in the second line, just after the 14 units of the heading line, so the first
  // section is the one reported.
  EXPECT_EQ(buildRepeatedLanguageReport(namesShown(false), text, 20), expected);

  // Showing names adds only "mara", sorted in by title among the entries with two uses and not put
  // in a list of its own.
  expected.wordEntries = {laugh, kindOf, mara, openEnough, smile};
  EXPECT_EQ(buildRepeatedLanguageReport(namesShown(true), text, 20), expected);
}

TEST(RepeatsReport, ThresholdsFamiliesPhrasesAndGroups) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::vector<std::u16string> words;  // title and count
    std::vector<std::u16string> groups;
  };
  // The smile cases show how forms and families relate. A form that reaches the threshold by
  // itself is listed under its own spelling and count, as "smiled 2" here. When no single form
  // does, the forms are added up under the base word, as one "Smiled" and one "Smiling" are in the
  // golden chapter.
  const std::vector<Case> cases = {
      {"trying three times is not listed", u"trying trying trying", {}, {}},
      {"trying four times is", u"trying trying trying trying", {u"trying 4"}, {}},
      {"laugh twice is not listed", u"laugh laugh", {}, {}},
      {"laugh three times is", u"laugh laugh laugh", {u"laugh 3"}, {}},
      {"any other word from its second use", u"harbor harbor", {u"harbor 2"}, {}},
      {"stop words never", u"because because because", {}, {}},
      {"smiled twice and smiling once list smiled only", u"smiled smiled smiling", {u"smiled 2"}, {}},
      {"smile twice and smiled once list smile alone", u"smile smile smiled", {u"smile 2"}, {}},
      {"the laugh family passes the raised threshold together", u"laugh laughed laughing", {u"laugh 3"}, {}},
      {"open enough takes over every open", u"open enough, open enough, open wide, open", {u"open enough 2"}, {}},
      {"open enough once leaves open", u"open enough, open wide", {u"open 2"}, {}},
      {"kind of is listed though kind is a stop word", u"kind of blue, kind of red", {u"kind of 2"}, {}},
      {"two-letter words never count", u"so so so go go go", {}, {}},
      {"filter words need two", u"saw it and felt it", {}, {u"Filter words 2"}},
      {"went twice is no movement group", u"went home, went out", {u"went 2"}, {}},
      {"went three times is", u"went home, went out, went on", {u"went 3"}, {u"Movement defaults 3"}},
      {"a capital after a full stop is no name", u"Harbor lights. Harbor fog.", {u"harbor 2"}, {}},
      {"a capital mid-sentence is a name", u"the lights of Harbor and the fog of Harbor", {}, {}},
      {"code spans and links are not counted", u"harbor `harbor` [harbor](x)", {}, {}},
  };
  for (const Case& c : cases) {
    const RepeatedLanguageReport report = buildRepeatedLanguageReport(namesShown(false), c.text, 0);
    // Both lists are compared in every case, so an empty expected list also proves that nothing
    // unexpected was listed.
    EXPECT_EQ(titles(report.wordEntries), c.words) << c.behaviour;
    EXPECT_EQ(titles(report.styleGroupEntries), c.groups) << c.behaviour;
  }
}

TEST(RepeatsReport, TheListIsCappedAfterOrderingByCountThenTitle) {
  // 30 words used twice (w00 … w29, in reverse order in the text) and two used three times.
  std::u16string text = u"zebra zebra zebra apple apple apple ";
  for (int i = 29; i >= 0; --i) {
    // Tens and units become letters, 0 giving "waa" and 29 giving "wcj", so alphabetical order
    // matches numeric order. Being written in reverse, the words come out right only if they are
    // really sorted.
    const std::u16string word = u"w" + std::u16string(1, u'a' + i / 10) + std::u16string(1, u'a' + i % 10);
    text += word + u" " + word + u" ";
  }
  const auto report = buildRepeatedLanguageReport(namesShown(false), text, 0);
  ASSERT_EQ(report.wordEntries.size(), 24u);
  // Apple and zebra both have three uses and zebra comes first in the text, so the title breaks
  // the tie.
  EXPECT_EQ(report.wordEntries[0].title, u"apple");
  EXPECT_EQ(report.wordEntries[1].title, u"zebra");
  EXPECT_EQ(report.wordEntries[2].title, u"waa");
  // Two places go to apple and zebra, which leaves 22 for the words used twice: numbers 0 to 21,
  // and 21 is spelled "wcb".
  EXPECT_EQ(report.wordEntries[23].title, u"wcb");

  // With names shown, names are capped at 12 and the other words at 24, then ordered together.
  std::u16string names;
  for (int i = 0; i < 14; ++i) {
    // Each name stands twice after "Then", so its capital is inside a sentence and marks it as a
    // name. Fourteen of them exceed the cap of 12.
    const std::u16string name = u"Na" + std::u16string(1, u'a' + i);
    names += u"Then " + name + u" nodded. Then " + name + u" nodded. ";
  }
  const auto shown = buildRepeatedLanguageReport(namesShown(true), names + text, 0);
  // 12 names and 24 other words. The two caps are separate, so names do not push other words out.
  EXPECT_EQ(shown.wordEntries.size(), 36u);
  // "nodded" is used twice for each of the 14 names, 28 times in all, which puts it ahead of every
  // other entry.
  EXPECT_EQ(shown.wordEntries[0].title, u"nodded");
  const auto hidden = buildRepeatedLanguageReport(namesShown(false), names + text, 0);
  EXPECT_EQ(hidden.wordEntries.size(), 24u);
  // Titles are in lower case, hence "na" for "Naa" and the rest; no other word in this text begins
  // that way.
  for (const auto& entry : hidden.wordEntries) EXPECT_NE(entry.title.substr(0, 2), u"na") << "names stay hidden";
}

TEST(RepeatsReport, TheSectionFollowsTheHeadingsAroundTheCursor) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::int64_t cursor;
    DraftSection expected;
  };
  // The first heading starts at 12, the blank one at 31, and the text ends at 47. The sections are
  // therefore {12, 19} and {31, 16}, each including its own heading line.
  const std::u16string headed = u"Intro text.\n## First\nBody one.\n##   \nBody two.\n";
  // The only heading stands after both cursors used with this text, so each of them falls back to
  // nearby text although a heading exists.
  const std::u16string longText = std::u16string(30'000, u'a') + u"\n# Late heading\n";
  // The window reaches 10,000 units to each side: a cursor at 15,000 gives 5,000 to 25,000. At
  // 29,000 it would run to 39,000, past the end at 30,016, so it moves back whole to start at
  // 10,016 and keeps its full length.
  const std::vector<Case> cases = {
      {"an empty text", u"", 0, {u"Empty draft", u"No draft text yet.", {0, 0}}},
      {"before the first heading, nearby text", headed, 3,
       {u"Current draft section", u"No Markdown heading found; using nearby text.",
        {0, static_cast<std::int64_t>(headed.size())}}},
      {"from the heading to the next", headed, 14,
       {u"First", u"Text between this heading and the next heading.", {12, 19}}},
      {"a heading of blanks reads Current section", headed, 40,
       {u"Current section", u"Text between this heading and the next heading.", {31, 16}}},
      {"a 20,000-unit window around the cursor", longText, 15'000,
       {u"Current draft section", u"No Markdown heading found; using nearby text.", {5'000, 20'000}}},
      {"the window stays inside the text", longText, 29'000,
       {u"Current draft section", u"No Markdown heading found; using nearby text.",
        {static_cast<std::int64_t>(longText.size()) - 20'000, 20'000}}},
  };
  for (const Case& c : cases) EXPECT_EQ(currentDraftSection(c.text, c.cursor), c.expected) << c.behaviour;
  EXPECT_EQ(buildRepeatedLanguageReport({}, u"", 0).wordEntries.size(), 0u);
}

TEST(RepeatsReport, ExcerptsAreTheSentenceAroundTheOccurrence) {
  // The tab, the line break and the closing marks each test a different edge of the excerpt.
  const std::u16string text = u"First one.\tSecond\nline with word here! Tail";
  // The line break ends the sentence before, and the closing "!" belongs to the excerpt.
  EXPECT_EQ(repeatOccurrenceExcerpt(text, static_cast<std::int64_t>(text.find(u"word")), 4), u"line with word here!");
  // The tab before the word and the line break after it are both left out.
  EXPECT_EQ(repeatOccurrenceExcerpt(text, static_cast<std::int64_t>(text.find(u"Second")), 6), u"Second");
  // With no closing mark, the excerpt runs to the end of the text.
  EXPECT_EQ(repeatOccurrenceExcerpt(text, static_cast<std::int64_t>(text.find(u"Tail")), 4), u"Tail");
  EXPECT_EQ(repeatOccurrenceExcerpt(u"", 0, 0), u"");
  // The occurrence begins right after a full stop. That stop closes the sentence before and stays
  // out, while the one at the end is kept.
  EXPECT_EQ(repeatOccurrenceExcerpt(u".\u2019Tis.", 1, 4), u"\u2019Tis.");
}

}  // namespace
}  // namespace wrenloft
