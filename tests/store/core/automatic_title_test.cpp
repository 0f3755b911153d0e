// The title an untitled document takes from its first words, and when it stops following them.

#include "store/automatic_title.h"

#include <gtest/gtest.h>

#include "platform/unicode/utf.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

std::u16string repeated(std::u16string_view piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(AutomaticTitle, TakesTheFirstThreeWordsOfTheBody) {
  struct Case {
    const char* name;
    std::u16string body;
    // `std::nullopt` means that no word was found, which the caller can tell apart from an empty
    // title.
    std::optional<std::u16string> title;
  };
  // Words are joined with single blanks whatever stood between them, so the heading case runs
  // across the blank line into "It". In the first cut case the three words joined would take 30 +
  // 1 + 28 + 1 + 4 = 64 characters. In the 4,096 case 4,090 dashes and a blank use 4,091
  // characters, which leaves five: "Late" and the blank after it.
  const std::vector<Case> cases = {
      {"Markdown heading", u"# Chapter One\n\nIt was late.", u"Chapter One It"},
      {"punctuation between words", u"Hello, world: again and more", u"Hello world again"},
      {"emphasis and list markers", u"- **Bold** *start* here", u"Bold start here"},
      {"fewer than three words", u"  Alone.  ", u"Alone"},
      {"punctuation only", u"... !!! --- ###", std::nullopt},
      {"blank", u" \n\t ", std::nullopt},
      {"empty", u"", std::nullopt},
      {"combining marks stay with their letters", u"Cafe\u0301 au lait, s'il vous pla\u00EEt",
       u"Cafe\u0301 au lait"},
      {"emoji is not a word", u"\U0001F389 Party time now", u"Party time now"},
      // 30 + 1 + 28 + 1 characters reach the cut: the trailing blank is trimmed away.
      {"cut to sixty characters, then trimmed", repeated(u"a", 30) + u" " + repeated(u"b", 28) + u" tail",
       repeated(u"a", 30) + u" " + repeated(u"b", 28)},
      // Characters, not UTF-16 units: thirty accented letters count as thirty.
      {"the cut counts characters", repeated(u"e\u0301", 30) + u" " + repeated(u"b", 29) + u" tail",
       repeated(u"e\u0301", 30) + u" " + repeated(u"b", 29)},
      {"only the first 4,096 characters are read", repeated(u"-", 4090) + u" Late words here", u"Late"},
      // 2,100 marked full stops fill 4,200 units but only 2,100 characters of the window.
      {"the window counts characters, not units", repeated(u".\u0301", 2100) + u" Deep words here",
       u"Deep words here"},
      {"nothing but punctuation in the window", repeated(u"-", 4096) + u" Late words", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(automaticTitleFromBody(c.body), c.title) << c.name;
}

// The accepted form is a capitalised "New", exactly one blank, an optional sign and at least one
// ASCII digit, with nothing after the digits. The last row is a full-width seven, which is a digit
// in Unicode but does not count here.
TEST(AutomaticTitle, NewFollowedByAnIntegerIsAnAutomaticTitle) {
  for (const auto& [title, expected] : std::vector<std::pair<std::u16string, bool>>{
           {u"New 7", true},
           {u"New 12", true},
           {u"New -3", true},
           {u"New +4", true},
           {u"New ", false},
           {u"New -", false},
           {u"New 7a", false},
           {u"New seven", false},
           {u"New  7", false},
           {u"new 7", false},
           {u"New \uFF17", false},
       }) {
    EXPECT_EQ(isNewNumberTitle(title), expected) << platform::utf16ToUtf8(title);
  }
}

TEST(AutomaticTitle, AnUntitledDocumentFollowsItsWordsUntilTheWriterNamesIt) {
  struct Case {
    const char* name;
    std::u16string title;
    std::optional<std::string> documentURL;
    std::u16string previousBody;
    std::u16string newBody;
    std::u16string expectedTitle;
    // Whether automatic titles are still on afterwards. The stored document keeps this true
    // although its title stays put, so the flag alone does not decide whether a title follows the
    // text.
    bool stillAutomatic;
  };
  const std::vector<Case> cases = {
      {"Untitled", u"Untitled", std::nullopt, u"", u"The storm broke early", u"The storm broke", true},
      {"the placeholder", u"Harbour Draft", std::nullopt, u"", u"Gulls at dawn", u"Gulls at dawn", true},
      {"New and a number", u"New 7", std::nullopt, u"", u"Rain on glass", u"Rain on glass", true},
      {"the title of the previous words", u"Rain on glass", std::nullopt, u"Rain on glass again",
       u"Snow on stone", u"Snow on stone", true},
      {"no words left", u"Rain on glass", std::nullopt, u"Rain on glass", u"...", u"Harbour Draft", true},
      {"named by the writer", u"New seven", std::nullopt, u"Rain on glass", u"Snow on stone", u"New seven",
       false},
      {"a stored document never changes here", u"Untitled", "/books/Book.md", u"", u"Snow on stone",
       u"Untitled", true},
  };
  for (const auto& c : cases) {
    testing::StoreHarness harness;
    // The placeholder is passed with blanks around it, while the "no words left" row expects
    // "Harbour Draft", so it has to be trimmed before it is compared or used.
    auto store = harness.make(std::nullopt, u"  Harbour Draft \n");
    // Titles are switched off while the previous body is put in place, so that this commit cannot
    // rename the document. The title and location under test are set afterwards, and the edit
    // below is the first change that may act on them.
    store->isAutomaticTitleEnabled = false;
    store->commitEditorBody(c.previousBody, false, false);
    store->isAutomaticTitleEnabled = true;
    store->document.mutate([&](WrenloftDocument& document) { document.title = c.title; });
    store->documentURL.set(c.documentURL);

    store->handleEditorTextChange(c.newBody);
    EXPECT_EQ(store->document.peek().title, c.expectedTitle) << c.name;
    EXPECT_EQ(store->isAutomaticTitleEnabled, c.stillAutomatic) << c.name;
  }
}

TEST(AutomaticTitle, ALargeStagedTextStillNamesAnUntitledDocument) {
  testing::StoreHarness harness;
  auto store = harness.make();
  // The filler makes one very long fourth word, which the three-word title leaves out. The body
  // stays empty because a text this long is staged, so the title must come from the incoming text
  // and not from the document.
  std::u16string large = u"Long book opening ";
  large.resize(static_cast<std::size_t>(WrenloftStore::kLargeTextThreshold) + 10, u'x');
  store->handleEditorTextChange(large);
  EXPECT_EQ(store->document.peek().title, u"Long book opening");
  EXPECT_TRUE(store->document.peek().body.empty());
}

}  // namespace
}  // namespace wrenloft
