#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/utf.h"

// Table tests for the punctuation rules: each row is an input and the cards it must give, each
// card named by the text it replaces (found in the input) and its replacement.
namespace wrenloft::rule_tables {

// A rule over a text of its own; an overloaded rule name converts to it.
using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t);

struct ExpectedCard {
  // The text the card replaces; its range is its first occurrence at or after `from` in the
  // input, or `at` when given (insertions have no text to find).
  std::u16string original;
  std::u16string replacement;
  std::optional<std::int64_t> at = std::nullopt;
  std::int64_t from = 0;
  // Checked when not empty; otherwise the table's title.
  std::u16string title = {};
};

struct RuleCase {
  const char* behaviour;
  std::u16string text;
  std::vector<ExpectedCard> expected;
};

inline std::string utf8(std::u16string_view text) { return platform::utf16ToUtf8(text); }

// The offset of `needle` at or after `from`, so cases read as text rather than numbers.
inline std::int64_t at(std::u16string_view text, std::u16string_view needle,
                       std::int64_t from = 0) {
  return static_cast<std::int64_t>(text.find(needle, static_cast<size_t>(from)));
}

// Runs the rule over every case at a base offset and checks title, document range, original
// text and the one option's replacement, label and preview of each card, in order.
inline void expectRuleCards(Rule rule, std::u16string_view title,
                            const std::vector<RuleCase>& cases) {
  constexpr std::int64_t kBase = 1000;
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const std::vector<WritingReviewSuggestion> cards = rule(c.text, kBase);
    ASSERT_EQ(cards.size(), c.expected.size()) << utf8(c.text);
    for (size_t i = 0; i < cards.size(); ++i) {
      const ExpectedCard& expected = c.expected[i];
      const WritingReviewSuggestion& card = cards[i];
      const std::int64_t location =
          expected.at.value_or(at(c.text, expected.original, expected.from));
      ASSERT_GE(location, 0) << "expected text not in the input: " << utf8(expected.original);
      EXPECT_EQ(card.title, expected.title.empty() ? std::u16string(title) : expected.title);
      EXPECT_EQ(card.targetRange.location, kBase + location) << utf8(card.originalText);
      EXPECT_EQ(card.targetRange.length, static_cast<std::int64_t>(expected.original.size()));
      EXPECT_EQ(card.originalText, expected.original);
      ASSERT_EQ(card.options.size(), 1u);
      EXPECT_EQ(card.options[0].replacement, expected.replacement)
          << utf8(card.options[0].replacement);
      EXPECT_EQ(card.options[0].preview, expected.replacement);
      EXPECT_EQ(card.options[0].label, expected.replacement.empty() ? u"Remove" : u"Apply");
    }
  }
}

}  // namespace wrenloft::rule_tables
