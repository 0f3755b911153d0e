// The guards that keep punctuation and dialogue rules off quoted titles, signs, labels and code,
// and the context tests of single Proofread cards.

#include "review/shared/quoted_text_guards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/unicode/regex.h"
#include "platform/unicode/utf.h"
#include "review/rules/pass/random_prose.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Takes the first occurrence of part, so a row whose words appear twice is measured at the earlier
// place. If part is absent, npos turns into location -1 in the cast, so the part has to occur in
// the text. Places and lengths count UTF-16 units; a curly quote is one.
Range16 rangeOf(std::u16string_view text, std::u16string_view part) {
  return {static_cast<std::int64_t>(text.find(part)), static_cast<std::int64_t>(part.size())};
}

// Cuts the ranges out in the order given, without sorting or merging, so comparing the result also
// pins a finder's order and overlaps. A location past the end of the text makes substr throw.
std::vector<std::u16string> texts(std::u16string_view text, const std::vector<Range16>& ranges) {
  std::vector<std::u16string> found;
  for (const Range16& range : ranges) found.emplace_back(text.substr(range.location, range.length));
  return found;
}

// Fills in just the target range and the original text; everything else on the card keeps its
// default. The original has to occur in the body, and its first occurrence becomes the target.
WritingReviewSuggestion card(std::u16string_view body, std::u16string_view original) {
  WritingReviewSuggestion suggestion;
  suggestion.targetRange = rangeOf(body, original);
  suggestion.originalText = std::u16string(original);
  return suggestion;
}

TEST(QuotedTextFinders, FindSignsTitlesCapitalsAndCode) {
  using Finder = std::vector<Range16> (*)(std::u16string_view);
  struct Case {
    const char* behaviour;
    Finder finder;
    std::u16string text;
    std::vector<std::u16string> expected;
  };
  // The last row pins an order by kind rather than by place: /tmp/app comes first although npm
  // starts earlier in the text. It also pins an overlap, since the command range runs from npm up
  // to the dot in notes.md and so covers the path and part of the file name.
  const std::vector<Case> cases = {
      {"a shop sign in capitals, whatever precedes it", quotedSignTextRanges, u"She walked past \u201COPEN\u201D twice.",
       {u"\u201COPEN\u201D"}},
      {"the words after a screen said", quotedSignTextRanges, u"The screen said \u201CBattery low\u201D again.",
       {u"\u201CBattery low\u201D"}},
      {"someone looked at the screen and spoke", quotedSignTextRanges,
       u"She looked at the screen and said, \u201CBattery low.\u201D", {}},
      {"speech is no sign", quotedSignTextRanges, u"He told her, \u201CI know.\u201D", {}},
      {"a chapter titled", quotedTitleRanges, u"She read a chapter titled \u201CRain Days\u201D twice.",
       {u"\u201CRain Days\u201D"}},
      {"followed by was the title", quotedTitleRanges, u"\u201CRain Days\u201D was the title.", {u"\u201CRain Days\u201D"}},
      {"called and two capitalised words inside", quotedTitleRanges,
       u"He mentioned \u201Ca place called Stone Harbor\u201D once.", {u"\u201Ca place called Stone Harbor\u201D"}},
      {"looked and said, with nothing after", quotedTitleRanges,
       u"She looked at the screen and said, \u201CRain Days.\u201D", {}},
      {"looked and said, then the words after name a title", quotedTitleRanges,
       u"She looked at the screen and said \u201CRain Days\u201D was the title.", {u"\u201CRain Days\u201D"}},
      {"three capitals in a sign sentence, not two", signCapitalsRanges, u"The display showed ERR and OK.", {u"ERR"}},
      {"a capitalised Sign opens no stretch", signCapitalsRanges, u"Sign the form ABC now.", {}},
      {"paths, then file names, then commands", codeLikeRanges,
       u"Run npm test in /tmp/app and open notes.md or app.jsx.\ngit status",
       {u"/tmp/app", u"notes.md", u"app.jsx", u"npm test in /tmp/app and open notes", u"git status"}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.text, c.finder(c.text)), c.expected) << c.behaviour;
}

TEST(QuotedTextFinders, SignStretchesAreThoseTheStretchPatternFinds) {
  // The slow but plain definition of a stretch, used as the yardstick for signStretchRanges. A
  // change to the word list or to the limit of 180 has to be made in both, or the comparison below
  // fails.
  const auto patternStretches = [](std::u16string_view text) {
    // A stretch holds a whole sign word with up to 180 units on either side and never crosses a
    // full stop, question mark, exclamation mark or newline. The word boundaries keep out signal
    // and boxes, and file_name too, because an underscore counts as a word character; the log in
    // log-in does count.
    const auto pattern = platform::Regex::tryCompile(
        u"[^.?!\\n]{0,180}\\b(?:display|screen|sign|status|label|menu|folder|file|button|error|header|tooltip|"
        u"terminal|log|sticker|plaque|box|message|warning)\\b[^.?!\\n]{0,180}");
    std::vector<Range16> ranges;
    for (const auto& match : pattern->matches(text)) ranges.push_back(match.range());
    return ranges;
  };
  // The two long samples sit on the 180 limit. In the first, sign starts at 201, so the stretch
  // runs from 21 to 385 and the next begins right there and takes in screen. In the second, the
  // units after sign run out inside label, after its first three letters, so label opens no
  // stretch of its own; file, past the newline, does.
  std::vector<std::u16string> samples = {
      u"The display showed ERR. Then the sign and the label read OK!",
      u"signal signs designer log-in file_name box",
      u"",
      u"sign",
      std::u16string(200, u'a') + u" sign " + std::u16string(200, u'b') + u" screen " + std::u16string(150, u'c'),
      std::u16string(170, u'a') + u" sign " + std::u16string(175, u'b') + u" label and more\nfile on the next line",
  };
  // Text made of words, sign words and stops, from a fixed seed.
  const std::vector<std::u16string> pieces = {u"word ", u"sign ", u"the screen ", u". ", u"\n", u"longerwordhere ",
                                              u"status? ", u"boxes ", u"box", u"! ", u"message "};
  // Unsigned arithmetic wraps, so the same 40 texts come out on each run and a mismatch can be
  // reproduced.
  std::uint32_t seed = 12345;
  for (int sample = 0; sample < 40; ++sample) {
    std::u16string text;
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Picks from 17 numbers for 11 pieces; 11 to 16 all fall through to filler, which spaces the
      // sign words out. The piece box has no trailing space, so it can fuse with what follows: box
      // and word give boxword, which is no sign word, while box before a stop still is.
      const std::size_t pick = (seed >> 16) % (pieces.size() + 6);
      text += pick < pieces.size() ? pieces[pick] : u"filler ";
    }
    samples.push_back(std::move(text));
  }
  for (const std::u16string& text : samples) {
    // Compares the ranges themselves, so a stretch one unit too long fails even if it holds the
    // right words. The message shows just the first 80 units of the sample.
    EXPECT_EQ(signStretchRanges(text), patternStretches(text)) << platform::utf16ToUtf8(text.substr(0, 80));
  }
}

TEST(QuotedTextFinders, AnAnswerKeptForOneTextNeverServesAnother) {
  // Same length, same ends: only the whole text tells them apart.
  const std::u16string signText = u"The screen said \u201CBattery low\u201D again.";
  std::u16string speechText = signText;
  // Swaps the six units of screen, after the four of "The ", for the six of porter. The length,
  // both ends and the quoted words stay as they were, but the text no longer speaks of a sign.
  speechText.replace(4, 6, u"porter");
  ASSERT_EQ(speechText.size(), signText.size());
  // Alternating the two texts over two rounds asks for each one again right after the other, so an
  // answer held over from the previous call would show up in either direction.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(texts(signText, quotedSignTextRanges(signText)), std::vector<std::u16string>{u"\u201CBattery low\u201D"});
    EXPECT_EQ(quotedSignTextRanges(speechText), std::vector<Range16>{});
  }
}

TEST(QuotedTextFinders, APathDeepInALongTextIsStillFound) {
  // Paths are looked for over chunks of whole lines; one far past the first chunks is still found,
  // at its place in the whole text.
  std::u16string text;
  // The filler is full of other code-like text but never holds the path searched for, so rangeOf
  // below can land only on the one added at the end.
  while (text.size() < 1'000'000) {
    text += u"The sign said \u201CCLOSED\u201D again. He opened notes.md, ran `npm test` and read "
            u"[the log](https://example.com/log) twice.\n\n";
  }
  text += u"Then open /var/data/end now.";
  const std::vector<Range16> ranges = codeLikeRanges(text);
  ASSERT_FALSE(ranges.empty());
  // Looks for one range among many, since the file names and commands in the filler are found as
  // well. Comparing location and length catches a path reported relative to its chunk instead of
  // the whole text.
  EXPECT_TRUE(std::find(ranges.begin(), ranges.end(), rangeOf(text, u"/var/data/end")) != ranges.end());
}

TEST(QuotedTextFinders, RangeTestsShareAUnitWithinTheText) {
  const std::u16string text = u"The screen said \u201CBattery low\u201D. See `code` and \u201CRain Days\u201D was the title.";
  const Range16 sign = rangeOf(text, u"Battery");
  const Range16 code = rangeOf(text, u"code");
  const Range16 title = rangeOf(text, u"Rain");
  const Range16 prose = rangeOf(text, u"See");
  // The three flags tell the functions apart: inline code is not quoted or sign text, a title is
  // not sign or code text, and in these rows literal is true wherever either of the others is.
  struct Case {
    const char* behaviour;
    Range16 range;
    bool signOrCode;
    bool literal;
    bool quotedOrSign;
  };
  // The last three rows hold the edge rules: a range of no length shares no unit even when it lies
  // inside sign text, and a range that starts below zero or runs past the end gets false from all
  // three functions.
  const std::vector<Case> cases = {
      {"sign text", sign, true, true, true},
      {"inline code is protected Markdown", code, true, true, false},
      {"a quoted title", title, false, true, true},
      {"prose", prose, false, false, false},
      {"an insertion point inside sign text", {sign.location + 1, 0}, false, false, false},
      {"a negative location", {-1, 3}, false, false, false},
      {"a range past the end", {static_cast<std::int64_t>(text.size()) - 1, 2}, false, false, false},
  };
  const ReviewContext context;
  for (const Case& c : cases) {
    EXPECT_EQ(touchesSignOrCodeText(context, c.range.location, c.range.length, text), c.signOrCode) << c.behaviour;
    EXPECT_EQ(touchesLiteralText(context, c.range.location, c.range.length, text), c.literal) << c.behaviour;
    EXPECT_EQ(touchesQuotedOrSignText(c.range.location, c.range.length, text), c.quotedOrSign) << c.behaviour;
  }
}

// A screen keeps its answers for one text: every range of texts full of signs, titles, code and
// Markdown, short and past the whole-text protection limit, gets the answers of the functions.
TEST(QuotedTextFinders, AScreenAnswersAsTheFunctions) {
  // These fragments are mixed into the random prose so that openers, quotes, capitals, code and
  // Markdown meet in combinations that a handwritten table would miss.
  static constexpr std::u16string_view kExtra[] = {
      u"The screen said", u"the sign read", u"titled", u"was the title", u"notes.txt", u"`code`", u"~/drafts/a.md",
      u"git status", u"STOP NOW", u"EXIT", u"\u201CRain Days\u201D", u"\u201COPEN\u201D", u"*soft*", u"[link](x)",
      u"    indented", u"display", u"called"};
  testing::RandomProse prose(4242);
  std::vector<std::u16string> bodies;
  for (int i = 0; i < 40; ++i) bodies.push_back(prose.text(60 + i * 5, kExtra));
  std::u16string longBody;
  while (longBody.size() < 210'000) longBody += prose.text(400, kExtra) + u"\n\n";
  bodies.push_back(longBody);
  for (const std::u16string& body : bodies) {
    // The context holds a pointer to this cache, so the cache is declared first and outlives both
    // the context and the screen. A new one for each body keeps answers from one text out of the
    // next.
    ProtectedMarkdownCache cache;
    ReviewContext context;
    context.editorTextLength = static_cast<std::int64_t>(body.size());
    context.protectedMarkdownCache = &cache;
    // Built once per body and then asked about every range, while the free functions get the body
    // anew on each call and serve as the reference.
    const LiteralTextScreen screen(context, body);
    const auto n = static_cast<std::int64_t>(body.size());
    // A short body is probed at every third location. For the long one a step of 997 leaves a
    // little over 210 locations, which keeps the number of slow reference calls down.
    const std::int64_t step = n > 10'000 ? 997 : 3;
    for (std::int64_t location = -1; location <= n; location += step) {
      // Together with locations from -1 up to n, these lengths also produce negative, empty and
      // overrunning ranges, so the screen has to refuse the same input as the functions do.
      for (std::int64_t length : {-1, 0, 1, 2, 5, 12, 40}) {
        ASSERT_EQ(screen.touchesSignOrCodeText(location, length), touchesSignOrCodeText(context, location, length, body))
            << location << "+" << length;
        ASSERT_EQ(screen.touchesLiteralText(location, length), touchesLiteralText(context, location, length, body))
            << location << "+" << length;
        ASSERT_EQ(screen.touchesQuotedOrSignText(location, length), touchesQuotedOrSignText(location, length, body))
            << location << "+" << length;
      }
    }
  }
}

// The space after a stop belongs to the following sentence. Two sits at 5 to 7, yet its bounds
// start at 4 and take five units, up to and including the exclamation mark at 8. The last sentence
// has no mark and runs to the end of the text, 9 plus 6 being 15.
TEST(QuotedTextFinders, SentenceBoundsIncludeTheClosingMark) {
  const std::u16string text = u"One. Two! Three";
  EXPECT_EQ(sentenceBoundsAround(5, 1, text), (Range16{4, 5}));
  EXPECT_EQ(sentenceBoundsAround(11, 2, text), (Range16{9, 6}));
  EXPECT_EQ(sentenceBoundsAround(0, 0, u""), (Range16{0, 0}));
}

TEST(CardContextTests, RecogniseTextTheWriterMeantAsItStands) {
  using CardTest = bool (*)(const WritingReviewSuggestion&, std::u16string_view);
  struct Case {
    const char* behaviour;
    CardTest test;
    std::u16string body;
    std::u16string original;
    bool expected;
  };
  // True means the card's text is meant as it stands. Most true rows have a close counterpart in
  // plain prose that must give false, so loosening a cue shows up here. For the names the comma
  // decides: "No Mara was" goes on as a subject, "No Mara, stop" speaks to her.
  const std::vector<Case> cases = {
      {"a stray quote in a fixture note", CardContextTests::isStrayQuoteDiscussedAsLiteral,
       u"The fixture note keeps a malformed \" on purpose.", u"\"", true},
      {"a stray quote in plain prose", CardContextTests::isStrayQuoteDiscussedAsLiteral,
       u"She left \" early.", u"\"", false},
      {"a card that is no quote", CardContextTests::isStrayQuoteDiscussedAsLiteral,
       u"The fixture note is malformed on purpose.", u"note", false},
      {"a reported said it", CardContextTests::isReportedSaidOrNotAsking, u"\u201CFine.\u201D Mara said it twice.",
       u"Fine", true},
      {"a line explained as not asking", CardContextTests::isReportedSaidOrNotAsking,
       u"She wrote why without a question mark: she was not asking.", u"why", true},
      {"a question in prose", CardContextTests::isReportedSaidOrNotAsking, u"Why did she go", u"Why", false},
      {"a doubled word quoted as a word", CardContextTests::isDoubledWordIntended,
       u"The word \u201Cthe the\u201D is doubled here.", u"the the", true},
      {"a doubled word called mechanically correct", CardContextTests::isDoubledWordIntended,
       u"It is mechanically correct that every had had stays.", u"had had", true},
      {"a plain doubled word", CardContextTests::isDoubledWordIntended, u"She saw the the dog.", u"the the", false},
      {"a question mark the line explains", CardContextTests::isQuestionMarkIntended, u"The line \u201Cwhy?\u201D stays.",
       u"?", true},
      {"a plain question mark", CardContextTests::isQuestionMarkIntended, u"Why? She left.", u"?", false},
      {"a name going on as the subject", CardContextTests::isNotDirectAddress, u"No Mara was in the room.", u"No Mara",
       true},
      {"a reply addressing a name", CardContextTests::isNotDirectAddress, u"No Mara, stop that.", u"No Mara", false},
      {"a sentence saying it is not direct address", CardContextTests::isNotDirectAddress,
       u"Yes Tom is not direct address here.", u"Yes Tom", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.test(card(c.body, c.original), c.body), c.expected) << c.behaviour;
}

TEST(CardContextTests, NamesAreMatchedLiterallyWhatEverCharactersTheyHold) {
  struct Case {
    const char* behaviour;
    std::u16string body;
    std::u16string name;
    bool expected;
  };
  // The odd names would each break a pattern built from the raw name. A+nn would look for Ann,
  // An(n would open a group that never closes, and the \E inside An\En would end a \Q quotation
  // early.
  const std::vector<Case> cases = {
      {"a name given as a label", u"The toolbar label was Anna in the old build.", u"Anna", true},
      {"a label holding a plus", u"The toolbar label was A+nn in the old build.", u"A+nn", true},
      {"a label holding a parenthesis", u"The toolbar label was An(n in the old build.", u"An(n", true},
      {"a label holding a quoting end", u"The toolbar label was An\\En in the old build.", u"An\\En", true},
      {"a name near a file path", u"She opened Mara/notes again.", u"Mara", true},
      {"a name discussed as a test fixture", u"Marra appeared in the test fixture on purpose.", u"Marra", true},
      {"a name in a story", u"Then Anna walked home in the rain.", u"Anna", false},
  };
  for (const Case& c : cases) {
    const Range16 range = rangeOf(c.body, c.name);
    EXPECT_EQ(CardContextTests::isNameDiscussedAsLiteral(range.location, range.length, c.body), c.expected)
        << c.behaviour;
  }
}

TEST(CardContextTests, RepeatedNamesAndPluralVariants) {
  struct Repeat {
    const char* behaviour;
    std::u16string body;
    std::u16string replacement;
    bool expected;
  };
  // The count takes whole words and includes possessives. "Mara's bag. Mara left." gives two for a
  // replacement with a curly apostrophe and s, since both sides are reduced to Mara. Read as a
  // pattern, Jo+n would match Joon twice, so false there shows that the plus is taken literally.
  const std::vector<Repeat> repeats = {
      {"twice, once possessive", u"Mara's bag fell. Then Mara left.", u"Mara", true},
      {"once", u"Then Mara left.", u"Mara", false},
      {"inside longer words it does not count", u"Maras and Marabel left.", u"Mara", false},
      {"a possessive replacement counts the base", u"Mara's bag. Mara left.", u"Mara\u2019s", true},
      {"a plus matched literally", u"Joon came. Joon left.", u"Jo+n", false},
      {"a parenthesis matched literally", u"Ma(ra came. Then Ma(ra left.", u"Ma(ra", true},
      {"a quoting end matched literally", u"Mar\\Ea came. Then Mar\\Ea left.", u"Mar\\Ea", true},
  };
  for (const Repeat& c : repeats) {
    // Every row passes the first unit of the body as the card's range, so the result depends on
    // the replacement and the body alone.
    EXPECT_EQ(CardContextTests::isNameRepeatedNearby(c.replacement, 0, 1, c.body), c.expected) << c.behaviour;
  }

  struct Variant {
    std::u16string original;
    std::u16string replacement;
    bool expected;
  };
  // The rows fit one rule: with quote marks and case set aside, one word is the other plus a final
  // s, in either direction. River and river become equal, which is no variant, and Mara and Mira
  // differ in the middle.
  const std::vector<Variant> variants = {
      {u"Rivers", u"River", true}, {u"'Rivers'", u"river", true}, {u"River", u"\u2019Rivers", true},
      {u"River", u"river", false}, {u"Mara", u"Mira", false},     {u"Rivers", u"Riverss", true},
  };
  for (const Variant& c : variants) {
    EXPECT_EQ(CardContextTests::isPluralOrPossessiveVariant(c.original, c.replacement), c.expected)
        << platform::utf16ToUtf8(c.original);
  }
}

}  // namespace
}  // namespace wrenloft
