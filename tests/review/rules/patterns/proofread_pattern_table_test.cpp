/*
 * Holds a table of named patterns and word sets to four promises: its rows equal a checked-in text
 * file, each row is built once and not before it is read, the prefilter in front of a pattern
 * loses no match, and literal search finds each occurrence. The plain compiled regex or a simple
 * string search serves as the reference for the faster paths. Random prose, mixed with words and
 * passages aimed at the rows, supplies texts in bulk. The build counts are taken in a child
 * process, because they belong to the whole process and other tests here read the rows too.
 */
#include "review/rules/patterns/proofread_pattern_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/unicode/utf.h"
#include "review/rules/pass/example_passages.h"
#include "review/rules/pass/punctuation_pass.h"
#include "review/rules/pass/random_prose.h"

namespace wrenloft {
namespace {

// One line of the file split at its first tab. The text stays whole whether it is a pattern or a
// list of words; the table test splits it further for the word sets.
struct CheckedInRow {
  std::string name;
  std::u16string text;
};

// The table as written down for review: one row per line, its name, a tab, and the pattern
// or the set's words separated by blanks.
std::vector<CheckedInRow> checkedInRows() {
  // Binary mode keeps the bytes as they are, so a carriage return at a line's end would stay in
  // the row's text and make the comparison fail. A file that cannot be opened gives no rows, and
  // the count check in the test reports that.
  std::ifstream file(std::string(WRENLOFT_TEST_DATA_DIR) + "/proofread_pattern_rows.txt",
                     std::ios::binary);
  std::vector<CheckedInRow> rows;
  std::string line;
  while (std::getline(file, line)) {
    // Only the first tab separates, so a pattern may hold tabs of its own. A line without a tab,
    // such as an empty one, is passed over.
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    rows.push_back({line.substr(0, tab), *platform::utf8ToUtf16(line.substr(tab + 1))});
  }
  return rows;
}

// Runs of blanks and blanks at either end add no empty word: " said  asked " gives "said" and
// "asked".
std::vector<std::u16string> blankSeparated(std::u16string_view text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (const char16_t unit : text) {
    if (unit == u' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += unit;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

TEST(ProofreadPatternTable, RowsEqualTheCheckedInTable) {
  const std::vector<CheckedInRow> checkedIn = checkedInRows();
  const auto patternRows = ProofreadPatterns::allPatternRows();
  const auto wordSetRows = ProofreadPatterns::allWordSetRows();
  // These counts are fatal because the loops below index into the file's rows without a bounds
  // check of their own. The 94 patterns come first and the 5 sets after them, which makes 99;
  // adding a row means changing the file and these numbers together.
  ASSERT_EQ(checkedIn.size(), 99u);
  ASSERT_EQ(patternRows.size(), 94u);
  ASSERT_EQ(wordSetRows.size(), 5u);

  for (std::size_t i = 0; i < patternRows.size(); ++i) {
    // Compared by position, so the file has to keep the table's order; a swapped pair shows up as
    // two wrong names.
    EXPECT_EQ(patternRows[i]->name(), checkedIn[i].name);
    EXPECT_EQ(std::u16string(patternRows[i]->pattern()), checkedIn[i].text)
        << patternRows[i]->name();
  }
  // The sets carry the names the rules use for them.
  const std::map<std::string, std::string_view> codeNames = {
      {"beatActionVerbs", "actionBeatVerbs"},
      {"dialogueSpeechVerbs", "speechTagVerbs"},
      {"addressImperativeWords", "imperativeOpeners"},
      {"addressLeadWords", "imperativeLeadIns"},
      {"apostropheFreeContractions", "unapostrophedContractions"}};
  for (std::size_t i = 0; i < wordSetRows.size(); ++i) {
    // Set rows follow the patterns in the file: set 0 is at index 94 and set 4 at index 98.
    const CheckedInRow& row = checkedIn[patternRows.size() + i];
    // The file and the code use different names for a set. at() throws for a name the map lacks,
    // which GoogleTest reports as a failure.
    EXPECT_EQ(wordSetRows[i]->name(), codeNames.at(row.name));
    const std::vector<std::u16string> words = blankSeparated(row.text);
    // Equal counts together with the membership checks below also rule out extra words in the set,
    // as long as the file lists no word twice.
    EXPECT_EQ(wordSetRows[i]->words().size(), words.size()) << row.name;
    for (const std::u16string& word : words) {
      EXPECT_TRUE(wordSetRows[i]->contains(word)) << row.name;
    }
  }
}

// One compiled pattern per row for the life of the process: two threads reading every row at
// once (in a fresh test process, the first reads) and a later pass all get the same object.
TEST(ProofreadPatternTable, EachRowIsCompiledOnce) {
  const auto rows = ProofreadPatterns::allPatternRows();
  // Collects addresses, not copies, so that equal lists mean the very same objects. Each call
  // fills its own vector, so the two threads share no list while they read.
  const auto readAll = [&] {
    std::vector<const platform::Regex*> read;
    for (const ProofreadPatternRow* row : rows) read.push_back(&row->regex());
    return read;
  };
  std::vector<const platform::Regex*> fromOtherThread;
  std::thread other([&] { fromOtherThread = readAll(); });
  // Runs while the other thread may still be reading, so both can ask for the same unbuilt row at
  // the same moment.
  const std::vector<const platform::Regex*> fromHere = readAll();
  // The other thread writes fromOtherThread, so it must have ended before the comparison reads it.
  other.join();
  EXPECT_EQ(fromHere, fromOtherThread);

  std::u16string chapter;
  for (const std::u16string_view passage : testing::kExamplePassages) chapter += passage;
  (void)ProofreadEngine::punctuationSuggestions(chapter, 0, WritingReviewMode::strict);
  // A row compiled again by the pass in between could show here as a changed address.
  EXPECT_EQ(readAll(), fromHere);
  for (const ProofreadPatternRow* row : rows) EXPECT_TRUE(row->isBuilt()) << row->name();
}

// Runs in a fresh process, so that nothing has read the table before.
void buildEachRowOnceOnFirstRead() {
  // The parent judges this function by its exit status, so each check has its own code: 1 when
  // something was built before the first read, 2 when the passes built too few rows or the two
  // counts disagree, 3 when the final totals are off, and 0 for success.
  const auto patternRows = ProofreadPatterns::allPatternRows();
  const auto wordSetRows = ProofreadPatterns::allWordSetRows();
  // Counts rows that say they are built, while buildCount() is the table's own count of builds.
  // Comparing the two exposes a repeated build: 50 built rows with one of them built again would
  // give 50 against 51.
  const auto builtRows = [&] {
    std::int64_t built = 0;
    for (const auto* row : patternRows) built += row->isBuilt() ? 1 : 0;
    for (const auto* row : wordSetRows) built += row->isBuilt() ? 1 : 0;
    return built;
  };
  // Fetching the two row lists above and asking isBuilt() must not build anything, or this check
  // ends the process.
  if (ProofreadPatterns::buildCount() != 0 || builtRows() != 0) std::exit(1);
  // Two passes build what they read, each row once.
  std::u16string chapter;
  for (const std::u16string_view passage : testing::kExamplePassages) chapter += passage;
  // The second pass runs over the same text, so it should need the same rows and add no builds.
  for (int pass = 0; pass < 2; ++pass) {
    (void)ProofreadEngine::punctuationSuggestions(chapter, 0, WritingReviewMode::strict);
  }
  // The floor of 40 makes sure that the passes read a good part of the table; with few rows built,
  // equal counts would prove little.
  if (builtRows() < 40 || ProofreadPatterns::buildCount() != builtRows()) std::exit(2);
  // Reading every row, twice, builds the rest once.
  for (int round = 0; round < 2; ++round) {
    // regex() and contains() are the reads that set off a build for a row not built yet, and the
    // second round must find everything in place.
    for (const auto* row : patternRows) (void)row->regex();
    for (const auto* row : wordSetRows) (void)row->contains(u"said");
  }
  if (ProofreadPatterns::buildCount() != 99 || builtRows() != 99) std::exit(3);
  // Ends the child here; EXPECT_EXIT fails if the function returns instead.
  std::exit(0);
}

TEST(ProofreadPatternTableDeathTest, BuildsEachRowOnceAndOnlyOnFirstRead) {
  // The threadsafe style starts the test binary anew for the child, so its table is untouched. A
  // plain fork would carry over rows that earlier tests in this process have built, and the first
  // check would then exit with 1.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(buildEachRowOnceOnFirstRead(), ::testing::ExitedWithCode(0), "");
}

// Words that the literal tests of the rows look for, some spelled with characters whose case
// folding gives ASCII letters, so that random text reaches every row.
constexpr std::u16string_view kRowWords[] = {
    u"cla\u017F\u017Fes name",
    u"CLASSES NAME",
    u"star \u017Ftruck",
    u"o\u212Aay yes",
    u"as soon as the got",
    u"As Soon As The Got",
    u"\uFB01le",
    u"clo\u212A",
    u"saying there was no emergency please move calmly to the gym",
    u"display",
    u"screen",
    u"receipt",
    u"button",
    u"status line gave one instruction:",
    u"rename the section",
    u"labeled the folder",
    u"note says",
    u"appointment type should be",
    u"In",
    u"author",
    u"copied alert starts with",
    u"Error says",
    u"truth,",
    u"dare,",
    u"Mr. Lee",
    u"said with",
    u"It has",
    u"on",
    u"Petras",
    u"hands",
    u"still do not know why did I trust it?",
    u"Tobin",
    u"page two",
    u"then",
    u"already",
    u"hear that",
    u"you coming",
    u"doing",
    u"ten minutes",
    u"given the name of the class to him",
    u"yes, sir, that would be",
    u"sat",
    u"breathing",
    u"though",
    u"He was already late",
    u"saw him not follow"};

// Passages at the edges of the stretches the costliest rows search: line ends of every kind,
// blank runs before a look-ahead, white space inside a match, words glued to a stop character.
constexpr std::u16string_view kWindowEdges[] = {
    u"He left.\u201D  \r\n\r\n  Next.\u201D\n\n",
    u"a.\u201D\rb.\u201D\u2028c.\u201D\u2029d.\u201D\u000B",
    u"x.\u201D\t \n \n",
    u"Line one.\u201D\nLine two.\u201D \u00A0\n",
    u"The sign read \u201CKEEP OUT. She stepped back.\u201D more",
    u"The screen was\n labeled \u201CERROR 42. Mara looked up.",
    u"sign read \"EXIT\nNOW. She stepped back.",
    u"The status line gave one instruction: \u201CSave now. Petra clicked save.",
    u"Mara said wait here.\nThe clerk   said   \n  stop now!",
    u"1said wait. \u00E9clerk said go. Tobin  said no one came.",
    u"The sign said \u201COPEN\u201D.\u201D\n\n  Then \"x",
    u"The box read \u201CA\u201D b.\u201D\n\n\u201Cx",
    u"I wondered\nwhat time it was? She asked why did it fail? They decided whether to go?",
    u"She wrote Back soon\u201D\n on the card. marked Fragile\" under the box. says Hi there\u201D and",
    u"She asked, \u201CWhat now,\u201D\n  and left. Mara-Lee asked, \"Why,\" but smiled.",
    u"\rWe should go,\u201D she said. Hi.\nWe should go,\"\n she\nsaid. x\u201Cy\nWe go,\u201D they said.",
    u"Where did the go?\n\u201CWhen did the arrive.\nWhy did the?",
    u"How are the coming? Were the hiding.\n\"Are the waiting? Did the leave already?",
    u"\u201CDid the come. Could the see us? Will the go back. What was the?\n What was the ?",
    u"\"Wait, she said.\" \u201CRun, he yelled!\n\u201CStop, Petra\n whispered.",
    u"Rename the folder \u201CDrafts before lunch. Move \u201CNotes\n under the rest.",
    u"I clicked \u201CSave now and left. She labeled the folder \u201CMisc and closed it.",
    u"The note says \u201CCall me at five, but no. Add \u201CMilk to the list.",
    u"The error says \u201CDisk full unless you wait. In \u201CThe Road the author writes.",
    u"The screen starts with \u201CLoading\u2026 and then stops. The page says \"Wait... before",
    u"It was said, \u201CEverything is backed up. Nobody was there. He asked, \"Where now?\nPetra had",
    u"You did it, didn't you. Nice, dont you.\n\u201CFine, wasn\u2019t it. Sure,isnt it.",
    u"\u201CGo,\u201D she nodded. \"Fine,\"\n  Mara\tturned away. \u201CYes,\u201D Tobin smiled\u2019s,\u201D Petra satisfied",
    u"\u201COk,\u201D\u2028He sat. \u201CNo,\u201D  they   stepped.\u201D x,\u201D Al leaned",
    u"\u201CWhat time is it\u201D she asked. \u201CWhy now\u201D Mara Lee asked\n\"Who is there\" they asked quietly.",
    u"\u201CWhere is it, then\u201D he asked why? \u201CHow. Really\u201D Petra asked? \u201CDid you go\u201D O\u2019Neil-Smith asked.",
    u"\u201CIs it\u201D \u017Fhe asked. \u201CAre you sure\u201D she ASKED! \u201CCan we\u201D she a\u017Fked\u2028then.\n\u201CDo we\u201Dasked.",
    u"\u201CShould we\u201D\n  Ann\n asked\n\u201CHad he\u201D Jo Anne asked, then asked again?\u201CWill it\u201D we asked",
    u"Fine.\u201D she said. \u201CGo.\u201D\tHE WHISPERED.  \u201CNow.\" I asked.\n\n\"x\u201D we hissed. no",
    u"Go. Now.\u201D x.\n\n Then it rained.\u201D He left! Back soon?\" \u201CA. B.\u201D .\u00A0Quiet.\u201D",
    u"\u201CCome here\n  Mara, now. \u201CTell \u201Cme Tobin? \"Stay Petra\" Oskar. \u201CAsk\r\n\u2029Ann why\u201D x",
    u"\u201CWait for Marahs\u201D \u201CSee you Jo.\u201D \"Not Mara\nwhen\" \u201CHello\tPetra\u2028 because\u201C Oskar!",
    u"\u201CWhere are you going Mara? \"Why now\n  Tobin. \u201CDid you see it Petra. \"Can we go\r\nOskar.\u201D",
    u"\u201CCome in\u201D she asked.\u201D \"Sit\" Mara Lee asked quietly.\" \u201CNo\u201D\n he ASKED.\u201D\u201CGo\u201D we asked.",
    u"\"Go\u201D she said \u201Cand\U0001D41A x.",
    u"Go.\u201D\u201D Mara looked\U0001D41A",
    u"\u201CWhy \u201Cnow, then.\u201D Mr.\n O\u2019Neil-Smith ASKS",
    u"\"where is it,\"\tDr. Ann asked\U0001D41A",
    u"x! \"How, \"Who.\u201D the\n clerk asked,",
    u"Stop!\"\n\n  \u017Fhe  sat.",
    u"Run?\u201D\"\tHE\ntook it.",
    u"x, \u201Cwe \u201Cgo now\u201D\n the   clerk SAID\U0001D41A",
    u"\"Stay here\"\t\u017Fhe\n\nmurmured",
    u"\u201CNo\u201D Mara said, \u201CWe leave at \u201Cdawn now.\n  Tobin\n turned \u201Caway slowly!",
    u"\"Yes\" he SAID,  \"fine by me!\u201D",
    u"\u201CGo\u201D \u017Fhe called, \"Over here, quickly.  She  looked\u0301 back? \u201CNo\u201D we said,\n\"the long way home\nHe\tsat.",
    u"\u201CNo\u201D he said \"or\u0301 \u201CYes\u201D we said \u201CSo",
    u"\u201CNo\u201D\n Mara\tSAID  \"because you.\" \u201CFine\u201D \u017Fhe said \u201Cif\u0301\" \"Yes\" I said \u201CSo",
    u"\u201CWho told you that, Ann?\u201D \u201CWas it you Jo\u201D \u201CHow\u201D Mara. \"Have you eaten \u201CTobin.",
    // A line of narration longer in units than in characters before its closing quote.
    u"Ab\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400.\u201D\n\nNext.",
    // Artifact lead-ins: "changed" reaching the quote's line over a line feed, one on the line
    // before (no match), one 80 characters of surrogate pairs before the quote, and beats after
    // odd blanks, a three-letter name and a long s.
    u"The screen changed\n to \u201CERROR 42 NOW. Mara looked at it.\u201D",
    u"He said\n\u201CSTOP HERE. Mara stopped.\u201D The sign read \u201CSHUT. Ann looked away.\u201D",
    u"The screen read "
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400 \u201CSTOP NOW. Mara looked up.\u201D",
    // Question clauses and spoken words of 50 or 60 surrogate-pair characters before their stop.
    u"Stop. Why \U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400."
    u"\n\u201CDid \U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400.",
    u"Then Mara said stop \U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
    u"\U0001D400\U0001D400!",
    // Beats inside a quotation after "He" and, past a line feed, "We".
    u"\u201CWe should go now, I think. He\u00A0nodded slowly.\u201D \u201CIt is late, far too late!\nWe turned back.\n",
    // Beats after a comma and closing quote: odd blanks, a short verb, a longer word holding one.
    u"\u201CFine,\u201D He\u2003ran. \u201CNo,\" Ann\nsat down. \u201CYes,\u201D Mara sated it.",
    // Object-word lines ending on a stop and closing quote, after a quotation that holds a stop.
    u"The sign read \u201CNO. ENTRY\u201D twice.\u201D Mara left. The screen changed to ERROR-42 again.\u201D Mara left.",
    u"The sign read \u201CPULL. The screen flashed twice.\u201D The label said \u201CPUSH!\u2003Ann found it.\u201D",
    u"The label said \u201CKEEP OUT!\u00A0\u017Fam\u2003turned back.\u201D The sign read \u201CSHUT. \u212Aim held on.\u201D",
};

TEST(ProofreadPatternTable, PrefiltersKeepEveryMatch) {
  std::vector<std::u16string> texts(std::begin(testing::kExamplePassages),
                                    std::end(testing::kExamplePassages));
  // Edge passages go in whole here and again as extra words for the random texts, where they meet
  // odd neighbours on either side.
  texts.insert(texts.end(), std::begin(kWindowEdges), std::end(kWindowEdges));
  std::vector<std::u16string_view> extraWords(std::begin(kRowWords), std::end(kRowWords));
  extraWords.insert(extraWords.end(), std::begin(kWindowEdges), std::end(kWindowEdges));
  testing::RandomProse prose(20240611);
  // Many shorter texts and a few long ones. About a quarter of the tokens come from the extra
  // words, so rows that ordinary prose would seldom reach get something to find.
  for (int i = 0; i < 300; ++i) texts.push_back(prose.text(60, extraWords));
  for (int i = 0; i < 40; ++i) texts.push_back(prose.text(600, extraWords));

  // One folded copy per text, as a pass shares it between the rows.
  std::vector<PrefilterText> scans;
  // Scan i belongs to text i, a pairing the loops below rely on. Reserving the full size first
  // stops the scans from being moved as the list grows.
  scans.reserve(texts.size());
  for (const std::u16string& text : texts) scans.emplace_back(text);

  // Both totals count pairs of a row and a text. The random texts alone give 94 times 340, or
  // 31960 pairs, so a floor of 1000 on each side is modest.
  int skipped = 0;
  int matched = 0;
  for (const ProofreadPatternRow* row : ProofreadPatterns::allPatternRows()) {
    int rowMatched = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const PrefilterText& scan = scans[i];
      // The regex run straight over the text sets the answer. The row must give the same list from
      // the scan, even where its prefilter rules the text out.
      const auto expected = row->regex().matches(texts[i]);
      ASSERT_EQ(row->matches(scan), expected) << row->name();
      // firstMatch() is a separate entry point, so agreement on the full list does not vouch for
      // it.
      ASSERT_EQ(row->firstMatch(scan), row->regex().firstMatch(texts[i])) << row->name();
      if (!row->mayMatch(scan)) ++skipped;
      if (!expected.empty()) ++rowMatched;
    }
    // A row that searches stretches is compared where it finds something.
    if (row->searchesWindows()) {
      // Five texts, not five matches: rowMatched grows by one per text. A new row of this kind may
      // need passages of its own in kWindowEdges to get there.
      EXPECT_GE(rowMatched, 5) << row->name();
    }
    matched += rowMatched;
  }
  // The comparison means something only when both sides of the prefilter are exercised.
  EXPECT_GT(skipped, 1000);
  EXPECT_GT(matched, 1000);
}

// Long texts are searched through an index of byte pairs, short ones directly: both must find
// every occurrence, overlapping ones included, in order.
TEST(ProofreadPatternTable, PrefilterFindsLiteralsInShortAndLongTexts) {
  std::u16string chapter;
  while (chapter.size() < 4000) {
    for (const std::u16string_view passage : testing::kExamplePassages) chapter += passage;
  }
  // The lengths run from empty through short to long. The added "aaaa" makes overlaps certain,
  // since "aa" occurs in it at offsets 0, 1 and 2.
  const std::vector<std::u16string> texts = {u"", u"He said it.", std::u16string(testing::kExamplePassages[3]),
                                             chapter, chapter + u" aaaa"};
  // A single letter cannot fill a byte pair, so it tries the search at a length the index is not
  // made for.
  const std::vector<std::u16string_view> literals = {u"a", u"aa", u"said", u"\u201Ccome", u"the got",
                                                     u"star struck", u"zzzz", u"\u201D she"};
  for (const std::u16string& text : texts) {
    const PrefilterText scan(text);
    // Offsets below count bytes of this folded copy, not units of the original text, and the two
    // can drift apart.
    const std::string folded(scan.folded());
    for (const std::u16string_view literal : literals) {
      // contains() is given a literal folded beforehand, whereas occurrences() is handed the
      // unfolded one.
      const std::string foldedLiteral = PrefilterText::fold(literal);
      std::vector<std::pair<std::int64_t, std::int64_t>> expected;
      // Moving on by one instead of by the literal's length is what keeps overlapping hits.
      for (std::size_t at = folded.find(foldedLiteral); at != std::string::npos;
           at = folded.find(foldedLiteral, at + 1)) {
        // Start and end, with the end not included: "aa" found at 1 gives {1, 3}.
        expected.emplace_back(at, at + foldedLiteral.size());
      }
      EXPECT_EQ(scan.contains(foldedLiteral), !expected.empty()) << text.size();
      EXPECT_EQ(scan.occurrences({literal}), expected) << text.size();
    }
  }
}

TEST(ProofreadPatternTable, PrefilterReadsCaseFoldedSpellings) {
  struct Case {
    const ProofreadPatternRow& row;
    std::u16string text;
  };
  // Under Unicode case folding the long s becomes "s", the Kelvin sign "k" and ß "ss", so "CLAßES"
  // folds to "classes". A prefilter that lowered only A to Z would skip such spellings before the
  // regex saw them.
  const std::vector<Case> cases = {
      {ProofreadPatterns::classesNameRegex, u"the cla\u017F\u017Fes name"},
      {ProofreadPatterns::classesNameRegex, u"the CLA\u00DFES name"},
      {ProofreadPatterns::okayYesNoRegex, u"\u201CO\u212AAY yes."},
      {ProofreadPatterns::starStruckRegex, u"star \u017Ftruck"},
      {ProofreadPatterns::errorSaysQuoteButRegex, u"status says \u201Cok\u201D but"},
  };
  for (const Case& c : cases) {
    // Here the row gets the text itself instead of a prepared scan. The check asks for agreement
    // with the regex, not for a match.
    EXPECT_EQ(c.row.matches(c.text), c.row.regex().matches(c.text)) << c.row.name();
  }
  // Without one case that is known to match, empty results on both sides would pass the loop
  // above.
  EXPECT_FALSE(ProofreadPatterns::classesNameRegex.matches(u"the cla\u017F\u017Fes name").empty());
}

}  // namespace
}  // namespace wrenloft
