#include "editor/styling/temporary_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
#include "platform/text/attributes.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
namespace attr = platform::attr;

// Records the ranges the layout manager was asked to redraw.
struct DisplayRecorder final : platform::LayoutManagerListener {
  void layoutManagerDidInvalidateDisplay(Range16 range) override { ranges.push_back(range); }
  void layoutManagerDidChangeHeight() override {}
  std::vector<Range16> ranges;
};

struct FeedbackFixture : testing::StylingFixture {
  explicit FeedbackFixture(std::u16string text) : StylingFixture(std::move(text)) {
    surface.clip.setBoundsSize({400, 300});
    coordinator->attach(&surface);
    surface.layoutManager().addListener(&display);
  }
  ~FeedbackFixture() {
    surface.layoutManager().removeListener(&display);
    coordinator->attach(nullptr);
  }
  void apply(Range16 range, std::u16string_view reason) {
    applyTemporaryMarkdownFeedback(surface, range, reason, *coordinator, value);
  }
  const platform::Attributes& temporary(int64_t at) { return surface.layoutManager().temporaryAttributesAt(at); }
  bool anyTemporary() {
    bool found = false;
    surface.layoutManager().enumerateTemporaryAttributes({0, surface.length()},
                                                         [&](Range16, const platform::Attributes& a) {
                                                           if (!a.empty()) found = true;
                                                         });
    return found;
  }

  DisplayRecorder display;
};

// What one unit must carry as a temporary attribute; an absent value means the key is not laid.
struct Probe {
  int64_t at;
  platform::AttributeKey key;
  std::optional<platform::AttributeValue> value;
};

TEST(TemporaryMarkdownFeedback, LaysTheCuesOfEachConstructOverTheRequestedLines) {
  testing::stylingTestApplication();
  const MarkdownSourceStyle style = [] {
    FeedbackFixture f(u"x");
    return markdownSourceStyle(*f.coordinator);
  }();
  const platform::AttributeValue syntax = markdownSyntaxColor();
  const platform::AttributeValue delimiter = markdownDelimiterColor();
  const platform::AttributeValue code = style.codeFont;
  // A fence opened far before the requested line, beyond any bounded scan back.
  std::u16string farFence = u"```\n";
  while (farFence.size() < 100'004) farFence += u"plain prose line\n";
  const int64_t insideLine = static_cast<int64_t>(farFence.size());
  farFence += u"inside code\n";

  struct Case {
    const char* name;
    std::u16string text;
    Range16 request;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"strikethrough colours its tildes and draws no line",
       u"~~gone~~\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax},
        {7, attr::kForegroundColor, syntax},
        {3, attr::kForegroundColor, std::nullopt},
        {3, attr::kStrikethroughStyle, std::nullopt}}},
      {"a lone tab-indented line far from the caret is code",
       u"prose\n\n\tcode line\n\nprose\n",
       {8, 3},
       {{8, attr::kFont, code}, {8, attr::kForegroundColor, syntax}, {0, attr::kFont, std::nullopt}}},
      {"a table row colours its bars and nothing else",
       u"| a | b |\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax},
        {4, attr::kForegroundColor, syntax},
        {8, attr::kForegroundColor, syntax},
        {2, attr::kForegroundColor, std::nullopt},
        {2, attr::kFont, std::nullopt}}},
      {"a heading is heavier in the heading font, its marker in the base font",
       u"## Title\n",
       {0, 0},
       {{3, attr::kStrokeWidth, kTemporaryHeadingStrokeWidth},
        {3, attr::kFont, style.headingFont},
        {0, attr::kForegroundColor, syntax},
        {0, attr::kFont, style.baseFont}}},
      {"a quote keeps its indent in the syntax colour, the marker quieter",
       u"  > quote\n",
       {0, 0},
       {{0, attr::kForegroundColor, syntax}, {2, attr::kForegroundColor, delimiter}, {5, attr::kForegroundColor, syntax}}},
      {"inline code takes the code font on its backticks too",
       u"a `code` b\n",
       {0, 0},
       {{2, attr::kFont, code}, {2, attr::kForegroundColor, delimiter}, {4, attr::kForegroundColor, syntax}}},
      {"a fence opened 100,000 units earlier is seen", farFence, {insideLine + 2, 0},
       {{insideLine, attr::kFont, code}, {insideLine, attr::kForegroundColor, syntax}}},
      {"an empty request mid-line covers that line only",
       u"**one**\n**two**\n**three**\n",
       {11, 0},
       {{8, attr::kForegroundColor, syntax}, {0, attr::kForegroundColor, std::nullopt},
        {16, attr::kForegroundColor, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeedbackFixture f(c.text);
    f.apply(c.request, u"textDidChange");
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(p.at);
      const platform::AttributeValue* laid = f.temporary(p.at).find(p.key);
      if (p.value) {
        ASSERT_NE(laid, nullptr) << p.key;
        EXPECT_EQ(*laid, *p.value) << p.key;
      } else {
        EXPECT_EQ(laid, nullptr) << p.key;
      }
    }
  }

  // The one redraw covers the whole line with its terminator.
  FeedbackFixture f(u"**one**\n**two**\n**three**\n");
  f.apply({11, 0}, u"selectionJump");
  EXPECT_EQ(f.display.ranges.back(), (Range16{8, 8}));
}

TEST(TemporaryMarkdownFeedback, OnlyATextChangeClearsWhatEarlierFeedbackLaid) {
  for (const char16_t* reason : {u"textDidChange", u"scroll"}) {
    SCOPED_TRACE(std::u16string_view(reason).size());
    FeedbackFixture f(u"## Title\n");
    f.apply({0, 0}, u"selectionJump");
    ASSERT_NE(f.temporary(3).find(attr::kStrokeWidth), nullptr);
    f.surface.replaceCharacters({0, 3}, u"");  // now 'Title'
    f.apply({0, 0}, reason);
    const bool cleared = std::u16string_view(reason) == u"textDidChange";
    EXPECT_EQ(f.temporary(0).find(attr::kStrokeWidth) == nullptr, cleared);
    EXPECT_EQ(f.temporary(0).find(attr::kForegroundColor) == nullptr, cleared);
  }
}

TEST(TemporaryMarkdownFeedback, ChangesNothingInPlainModeUnderAmbientFocusOrItsOverlay) {
  for (int gate = 0; gate < 3; ++gate) {
    SCOPED_TRACE(gate);
    FeedbackFixture f(u"# Head\n**bold**\n");
    if (gate == 0) f.value.isPlainEditorMode = true;
    if (gate == 1) f.value.isAmbientFocusEnabled = true;
    if (gate == 2) f.coordinator->lastAmbientOverlayRange = Range16{0, 7};
    const int edits = f.surface.willProcessCount;
    f.apply({0, 16}, u"selectionJump");
    EXPECT_FALSE(f.anyTemporary());
    EXPECT_EQ(f.surface.willProcessCount, edits);
    EXPECT_TRUE(f.display.ranges.empty());
  }
}

TEST(TemporaryMarkdownFeedback, OtherReasonsWriteTheFontsIntoTheStorageAndKeepColoursTemporary) {
  FeedbackFixture f(u"# Head\n**bold** x\n\tcode\n");
  const MarkdownSourceStyle style = markdownSourceStyle(*f.coordinator);
  const platform::TextStorage& storage = f.surface.textStorage();

  // The colour step alone, for a keystroke: the storage is not edited at all.
  int edits = f.surface.willProcessCount;
  f.apply({0, f.surface.length()}, u"textDidChange");
  EXPECT_EQ(f.surface.willProcessCount, edits);
  EXPECT_EQ(storage.attributesAt(2).find(attr::kFont), nullptr);

  edits = f.surface.willProcessCount;
  f.apply({0, f.surface.length()}, u"selectionJump");
  EXPECT_EQ(f.surface.willProcessCount, edits + 1) << "one editing batch";
  EXPECT_EQ(*storage.attributesAt(2).get<platform::FontDescriptor>(attr::kFont), style.headingFont);
  EXPECT_EQ(*storage.attributesAt(9).get<platform::FontDescriptor>(attr::kFont), style.boldFont);
  EXPECT_EQ(*storage.attributesAt(18).get<platform::FontDescriptor>(attr::kFont), style.codeFont);
  EXPECT_NE(storage.attributesAt(18).find(attr::kParagraphStyle), nullptr) << "code keeps its indent";
  EXPECT_EQ(storage.attributesAt(2).find(attr::kForegroundColor), nullptr) << "the heading's colour stays temporary";
  EXPECT_EQ(storage.attributesAt(7).find(attr::kForegroundColor), nullptr) << "so do the bold markers'";
  EXPECT_NE(f.temporary(7).find(attr::kForegroundColor), nullptr);
}

}  // namespace
}  // namespace wrenloft
