// The cards of the Proofread, Splits and Flow panes on their own: button titles, the shortcut
// badge and its keys, the change preview, hover reports and help texts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QShortcut>

#include <string>
#include <vector>

#include "app/shortcuts.h"
#include "platform/ui/testing/shown_text.h"
#include "review/ui/review_look.h"
#include "review/ui/review_path_card.h"
#include "review/ui/review_signal_rows.h"
#include "review/ui/review_suggestion_row.h"
#include "review/ui/review_ui_test_support.h"

namespace wrenloft {
namespace {

// Rows are given the application's own shortcut functions, so the badge texts and key bindings
// checked below are the ones those functions produce.
ReviewCardKeys appKeys() { return {keyCombination, shortcutText}; }

// The label doubles as the id, so options within one card need different labels to have different
// ids. The replacement matters to the preview test alone; elsewhere the default stands in.
WritingReviewSuggestionOption option(std::u16string label, std::u16string replacement = u"x") {
  return {.id = label, .label = label, .replacement = std::move(replacement)};
}

// Every card targets two units at offset 10 unless a test overrides the range, and its id is
// derived from the title.
WritingReviewSuggestion cardOf(WritingReviewSuggestionCategory category, std::u16string title,
                               std::vector<WritingReviewSuggestionOption> options) {
  return {.id = u"id-" + title, .title = title, .category = category, .targetRange = {10, 2},
          .excerpt = u"the excerpt", .options = std::move(options)};
}

std::vector<QString> buttonTitles(const WritingReviewSuggestionRow& row) {
  std::vector<QString> titles;
  for (QAbstractButton* button : row.optionButtons()) titles.push_back(button->text());
  return titles;
}

// Creates the application before each test body, because the tests build widgets directly.
class ReviewCardsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::reviewTestApplication(); }
};

// A button's title depends on category, card title and label together. A comma becomes "Add comma"
// on a punctuation card, even one titled "Name consistency", but stays "," on a word cleanup card.
// "Replace with" appears for the word cleanup card with that same title and not for "Cut filler".
// A mark without a phrase of its own, such as the dash, is shown as it is.
TEST_F(ReviewCardsTest, OptionButtonTitles) {
  constexpr auto kPunctuation = WritingReviewSuggestionCategory::punctuation;
  constexpr auto kWord = WritingReviewSuggestionCategory::wordCleanup;
  struct Case {
    WritingReviewSuggestionCategory category;
    std::u16string title;
    std::vector<std::u16string> labels;
    std::vector<QString> buttons;
  };
  const std::vector<Case> cases = {
      {kPunctuation, u"Comma", {u",", u";", u".", u":", u"Remove", u"—"},
       {"Add comma", "Use semicolon", "Split sentence", "Use colon", "Remove", "—"}},
      {kPunctuation, u"Name consistency", {u","}, {"Add comma"}},
      {kWord, u"Name consistency", {u"Mara", u"Marra"}, {"Replace with Mara", "Replace with Marra"}},
      {kWord, u"Cut filler", {u",", u"Cut \u201Creally\u201D"}, {",", "Cut \u201Creally\u201D"}},
  };
  for (const Case& c : cases) {
    std::vector<WritingReviewSuggestionOption> options;
    for (const auto& label : c.labels) options.push_back(option(label));
    const WritingReviewSuggestionRow row({.suggestion = cardOf(c.category, c.title, options)}, appKeys());
    EXPECT_EQ(buttonTitles(row), c.buttons);
  }
}

// Badge and key binding are separate: index 10 still gets a badge but no binding, as no single
// digit key stands for it. Both need a number and at least one usable option, so a review-only
// card or one without options has neither, even with an index.
TEST_F(ReviewCardsTest, ShortcutBadgeAndKeys) {
  const auto card = cardOf(WritingReviewSuggestionCategory::punctuation, u"Comma", {option(u","), option(u";")});
  struct Case {
    const char* name;
    WritingReviewSuggestion suggestion;
    std::optional<std::int64_t> index;
    std::optional<QString> badge;
    std::optional<QKeySequence> keys;
    std::size_t buttons;
  };
  // Both variants are copies of the same card with one thing changed, so a difference in the
  // result comes from that change alone.
  auto reviewOnly = card;
  reviewOnly.isReviewOnly = true;
  auto noOptions = card;
  noOptions.options.clear();
  const std::vector<Case> cases = {
      {"3 binds Ctrl+Meta+3, shown in the native order", card, 3, "Meta+Ctrl+3", QKeySequence(Qt::CTRL | Qt::META | Qt::Key_3), 2},
      {"10 shows its badge and binds nothing", card, 10, "Meta+Ctrl+10", std::nullopt, 2},
      {"no number, no badge", card, std::nullopt, std::nullopt, std::nullopt, 2},
      {"review only: no buttons, badge or keys", reviewOnly, 2, std::nullopt, std::nullopt, 0},
      {"no options: no buttons, badge or keys", noOptions, 2, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const WritingReviewSuggestionRow row({.suggestion = c.suggestion, .shortcutIndex = c.index}, appKeys());
    EXPECT_EQ(row.optionButtons().size(), c.buttons) << c.name;
    // The badge pointer is null when there is no badge. Turning it into an optional keeps "no
    // badge" distinct from a badge with empty text, and the shortcut is treated the same way
    // further down.
    EXPECT_EQ(row.shortcutBadge() ? std::optional<QString>(row.shortcutBadge()->text()) : std::nullopt, c.badge)
        << c.name;
    if (c.badge) {
      EXPECT_EQ(row.shortcutBadge()->toolTip(), "Shortcut: " + *c.badge) << c.name;
    }
    EXPECT_EQ(row.shortcut() ? std::optional<QKeySequence>(row.shortcut()->key()) : std::nullopt, c.keys) << c.name;
  }
}

TEST_F(ReviewCardsTest, PreviewRunsShowTheChangeInContext) {
  using Role = WritingReviewChangeRole;
  // Offset 17 is the space after "room", so a range of four units there covers " and" with its
  // leading space, and a range of length zero there is a pure insertion point.
  const std::u16string shortText = u"She left the room and he stayed.";
  std::u16string longText;
  // Thirty times "word " puts the target at offset 150. With its six units and another 150 after
  // it, the text is 306 units long, with plenty to cut on both sides.
  for (int i = 0; i < 30; ++i) longText += u"word ";
  const std::int64_t longTarget = static_cast<std::int64_t>(longText.size());
  longText += u"target";
  for (int i = 0; i < 30; ++i) longText += u" word";

  struct Case {
    const char* name;
    std::u16string text;
    platform::Range16 target;  // in the text; the text starts at 100 in the document
    std::u16string replacement;
    std::vector<Role> roles;
    std::u16string change;
  };
  const std::vector<Case> cases = {
      {"insertion", shortText, {17, 0}, u",", {Role::unchanged, Role::inserted, Role::unchanged}, u","},
      {"removal", shortText, {17, 4}, u"", {Role::unchanged, Role::removed, Role::unchanged}, u" and"},
      {"replacement", shortText, {17, 4}, u";", {Role::unchanged, Role::changed, Role::unchanged}, u";"},
      {"cut context, dots merged", longText, {longTarget, 6}, u"goal",
       {Role::unchanged, Role::changed, Role::unchanged}, u"goal"},
  };
  for (const Case& c : cases) {
    auto suggestion = cardOf(WritingReviewSuggestionCategory::punctuation, u"Card", {option(u",", c.replacement)});
    // Suggestions carry document positions while the cases use positions in the text. Adding the
    // start of 100 turns {17, 4} into {117, 4}, and the row has to subtract it again to find the
    // words in the source text.
    suggestion.targetRange = {100 + c.target.location, c.target.length};
    const WritingReviewSuggestionRow row(
        {.suggestion = suggestion, .sourceText = c.text, .sourceRange = platform::Range16{100, 0}}, appKeys());
    const auto& segments = row.preview()->segments();
    std::vector<Role> roles;
    for (const auto& segment : segments) roles.push_back(segment.role);
    EXPECT_EQ(roles, c.roles) << c.name;
    // Stops before the middle run is indexed. Each case has context on both sides, which makes
    // exactly three runs: before, change and after.
    ASSERT_EQ(segments.size(), 3u) << c.name;
    // For a removal the middle run shows the words that go, while for an insertion or a
    // replacement it shows the new text; the replaced words are not shown.
    EXPECT_EQ(segments[1].text, c.change) << c.name;
    // The threshold of 200 just separates the two texts, 32 and 306 units long. The short one must
    // come through without dots, and the long one must have them at both outer ends.
    const bool cut = c.text.size() > 200;
    EXPECT_EQ(segments.front().text.starts_with(u"..."), cut) << c.name;
    EXPECT_EQ(segments.back().text.ends_with(u"..."), cut) << c.name;
  }
  // Without the reviewed text the preview is the excerpt.
  const WritingReviewSuggestionRow plain(
      {.suggestion = cardOf(WritingReviewSuggestionCategory::punctuation, u"Card", {option(u",")})}, appKeys());
  EXPECT_EQ(plain.preview()->plainText(), "the excerpt");
}

// The order of the reports is the point: a click on an option first reports that the hover has
// ended and then applies, so the highlight is gone before the text changes. Without a highlight,
// entering and leaving are silent, but the click still reports "out" first.
TEST_F(ReviewCardsTest, HoverIsReportedOnlyWithAHighlightAndGoesFirstOnApply) {
  // Declared before the rows because their callbacks write to it by reference, including during
  // their destruction.
  std::vector<std::string> log;
  auto makeRow = [&](std::optional<WritingReviewHoverHighlight> highlight) {
    return std::make_unique<WritingReviewSuggestionRow>(
        WritingReviewSuggestionRow::Inputs{
            .suggestion = cardOf(WritingReviewSuggestionCategory::punctuation, u"Card", {option(u",")}),
            .hoverHighlight = highlight,
            .onHoverChange = [&](bool inside) { log.push_back(inside ? "in" : "out"); },
            .apply = [&](const WritingReviewSuggestionOption& o) {
              // Copies the label unit by unit into a narrow string, which is enough here because
              // the label is a plain ASCII comma.
              log.push_back("apply " + std::string(o.label.begin(), o.label.end()));
            }},
        appKeys());
  };
  auto lit = makeRow(WritingReviewHoverHighlight{{10, 2}, std::nullopt});
  lit->pointerEntered();
  lit->pointerLeft();
  lit->optionButtons().front()->click();
  // Destroying the row reports "out" once more, the last entry in the expected log. This way a
  // highlight cannot outlast a card that vanishes under the pointer.
  lit.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"in", "out", "out", "apply ,", "out"}));

  log.clear();
  auto unlit = makeRow(std::nullopt);
  unlit->pointerEntered();
  unlit->pointerLeft();
  unlit->optionButtons().front()->click();
  // Here destruction adds nothing to the log, since this row has no highlight to take back.
  unlit.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"out", "apply ,"}));
}

// Qt guesses whether a tooltip or a label with default settings holds rich text, so document text
// containing tags could be rendered and its image loaded. The tests expect the tags to be read as
// typed, both in help texts and on the cards.
TEST_F(ReviewCardsTest, DocumentTextStaysPlainInLabelsAndHelp) {
  const std::u16string markup = u"<img src=\"x.png\"><b>bold</b>";
  // The empty excerpt and the empty nearby text must leave no line behind: the help consists of
  // the heading, the title and the explanation.
  ClaritySignal signal{.kind = ClaritySignalKind::physicalBlocking, .severity = ClaritySignalSeverity::worthALook,
                       .excerpt = u"", .title = markup, .explanation = u"Why.", .seenNear = u""};
  const ClaritySignalRow signalRow(signal, std::nullopt, nullptr);
  EXPECT_EQ(platform::testing::shownToolTip(signalRow.toolTip()),
            QString("Clarity: Hard to Picture\n%1\nWhy.").arg(QString::fromStdU16String(markup)));

  const ProofreadSelectionNote note{.title = u"Note", .excerpt = markup, .message = markup};
  const ProofreadSelectionNoteRow noteRow(note, std::nullopt, nullptr);
  // The same markup is both message and excerpt, so it is expected twice; a single arg call fills
  // both %1 places.
  EXPECT_EQ(platform::testing::shownToolTip(noteRow.toolTip()),
            QString("Note: Note\n%1\nSeen here: %1").arg(QString::fromStdU16String(markup)));

  auto suggestion = cardOf(WritingReviewSuggestionCategory::punctuation, markup, {option(u",")});
  suggestion.explanation = markup;
  const WritingReviewSuggestionRow row({.suggestion = suggestion}, appKeys());
  for (const QWidget* card : std::vector<const QWidget*>{&signalRow, &noteRow, &row}) {
    // Checks every label found at any depth in the card, so a label added later without the plain
    // text format fails here.
    for (const QLabel* label : card->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
}

// Badge and button follow separate rules. The badge appears from a count of 1, while the button
// needs both a title and an action; the last two cases each leave one of them out and expect no
// button, whatever the count.
TEST_F(ReviewCardsTest, PathCardBadgeFromOneAndButtonWithActionAndTitle) {
  struct Case {
    std::int64_t count;
    std::optional<std::u16string> actionTitle;
    std::optional<WritingReviewPathAction> action;
    bool badge;
    bool button;
  };
  const std::vector<Case> cases = {
      {0, u"Open Splits", WritingReviewPathAction::openLineEdit, false, true},
      {1, std::nullopt, WritingReviewPathAction::openLineEdit, true, false},
      {3, u"Open Splits", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    std::vector<WritingReviewPathAction> actions;
    const WritingReviewPathCard card({.title = u"T", .message = u"M", .actionTitle = c.actionTitle,
                                      .action = c.action, .count = c.count, .tone = WritingReviewPathTone::lineEdit},
                                     [&](WritingReviewPathAction a) { actions.push_back(a); });
    EXPECT_EQ(card.countBadge() != nullptr, c.badge);
    if (c.badge) {
      // The count in bold monospaced digits at 9.
      const QLabel* digits = card.countBadge()->findChild<QLabel*>();
      ASSERT_NE(digits, nullptr);
      EXPECT_EQ(digits->text(), QString::number(c.count));
      // Family, size and weight are compared one by one against the look's own font function, so
      // the expected values follow that function if it changes.
      EXPECT_EQ(digits->font().family(), reviewMonospacedFont(9, kBold).family());
      EXPECT_DOUBLE_EQ(digits->font().pointSizeF(), reviewMonospacedFont(9, kBold).pointSizeF());
      EXPECT_EQ(digits->font().weight(), reviewMonospacedFont(9, kBold).weight());
    }
    // Stops the test if the button's presence is wrong, because the button is dereferenced next.
    ASSERT_EQ(card.actionButton() != nullptr, c.button);
    if (c.button) {
      EXPECT_DOUBLE_EQ(card.actionButton()->font().pointSizeF(), reviewFont(10, kSemibold).pointSizeF());
      EXPECT_EQ(card.actionButton()->font().weight(), reviewFont(10, kSemibold).weight());
      // The click has to hand back the very action the card was built with, once.
      card.actionButton()->click();
      EXPECT_EQ(actions, std::vector<WritingReviewPathAction>{*c.action});
    }
  }
}

}  // namespace
}  // namespace wrenloft
