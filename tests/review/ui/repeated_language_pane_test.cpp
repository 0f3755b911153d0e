// The Repeats pane over a real store: its sections and rows, every control's store call, the
// rows kept by entry id across re-renders, Look Up where a dictionary exists, and outside text
// shown literally.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "platform/dictionary/testing/fake_dictionary.h"
#include "platform/ui/testing/shown_text.h"
#include "platform/ui/testing/fake_clipboard.h"
#include "review/repeats/repeats_navigation.h"
#include "review/repeats/repeats_report.h"
#include "review/shared/review_context.h"
#include "review/ui/repeated_language_pane.h"
#include "review/ui/review_look.h"
#include "review/ui/review_ui_test_support.h"
#include "store/core/store_test_support.h"
#include "store/store_keys.h"

namespace wrenloft::testing {
namespace {

// Builds a real pane over a real store and checks what each control writes and what the rows then
// show. The tests seed the store with a hand-made or freshly built report, select an entry by id,
// click widgets reached through a row's parts(), and read back labels, store values and the fake
// clipboard. Store changes reach the widgets through the harness queue, so a test settles the
// fixture before it reads the result of a store write. Offsets in the reports point into this
// body, so changing its text shifts the ranges and the texts expected below.
const std::u16string kBody = u"The lantern swung. The lantern fell. The lantern glowed by the ferry.";

// Finds are case-sensitive and give each hit's start and length in UTF-16 units: "lantern" is
// found at 4, 23 and 41, each 7 long, and "The" at 0, 19 and 37 but not the lower-case "the" at
// 59. The excerpt is made up from the word, so it is the same for each hit of one word.
std::vector<RepeatedLanguageOccurrence> occurrencesOf(std::u16string_view word) {
  std::vector<RepeatedLanguageOccurrence> found;
  for (std::size_t at = kBody.find(word); at != std::u16string::npos; at = kBody.find(word, at + 1)) {
    found.push_back({{std::int64_t(at), std::int64_t(word.size())}, u"The " + std::u16string(word) + u" swung."});
  }
  return found;
}

// Holds six alternatives, one more than the five a collapsed row shows, so that the row needs its
// Show More button. "light" must stay second, because the copy test clicks the second copy button.
RepeatedLanguageEntry lanternEntry() {
  RepeatedLanguageEntry entry{u"word:lantern", u"lantern", u"3 uses in this section", 3, occurrencesOf(u"lantern")};
  for (const char16_t* word : {u"lamp", u"light", u"torch", u"beacon", u"glow", u"flame"}) {
    entry.alternatives.push_back({word, u"a plainer word", 5});
  }
  return entry;
}

// Counts here are set by hand, apart from the occurrence lists: "ferry" has a count of 2 but one
// occurrence, and the style group a count of 2 with three. Tests that mix the two must take each
// from its own field. "ferry" also has no alternatives, which the empty-text check relies on.
RepeatedLanguageReport fixtureReport() {
  RepeatedLanguageReport report;
  report.sectionTitle = u"Chapter Seven";
  report.sectionSubtitle = u"From \u201CChapter Seven\u201D to the next heading.";
  report.wordEntries = {lanternEntry(), {u"word:ferry", u"ferry", u"", 2, occurrencesOf(u"ferry")}};
  report.styleGroupEntries = {{u"group:filter", u"Filter words", u"seems, felt", 2, occurrencesOf(u"The")}};
  return report;
}

// Owns the store, the fake clipboard and the shown pane for one test. The body and the report are
// in the store before the pane is built, so rows exist once the constructor has settled.
struct PaneFixture {
  explicit PaneFixture(std::shared_ptr<platform::Dictionary> dictionary = std::make_shared<platform::FakeDictionary>()) {
    reviewTestApplication();
    store = harness.make();
    store->commitEditorBody(kBody, false, false);
    store->repeatedLanguageReport.set(fixtureReport());
    RepeatsPaneServices services;
    services.repeats.dictionary = std::move(dictionary);
    services.clipboard = &clipboard;
    pane = std::make_unique<RepeatedLanguagePane>(*store, harness.queue, services);
    pane->resize(380, 900);
    pane->show();
    settle();
  }
  // The pane holds the store, the queue and a raw pointer to the clipboard, so it has to go before
  // them.
  ~PaneFixture() { pane.reset(); }
  // Runs the queued store work first, then the deletions that work posted. Without the second
  // step, widgets dropped with deleteLater would linger, since no event loop runs here.
  void settle() {
    harness.queue.runUntilIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Dereferences at once, so the id must be in the current report. Tests that expect a row to be
  // missing call rowFor and compare with null.
  RepeatedLanguageEntryRow& row(const char16_t* id) { return *pane->rowFor(id); }
  void select(const char16_t* id) {
    store->selectedRepeatedLanguageEntryID.set(std::u16string(id));
    settle();
  }

  // Members are destroyed in reverse order, so the harness and clipboard are declared first to
  // outlive the store and pane that use them.
  StoreHarness harness;
  platform::FakeClipboard clipboard;
  std::shared_ptr<WrenloftStore> store;
  std::unique_ptr<RepeatedLanguagePane> pane;
};

// Reads the full text and not the drawn text, which may be cut short with an ellipsis in a narrow
// row.
QStringList words(const std::vector<ReviewLabel*>& labels) {
  QStringList result;
  for (const ReviewLabel* label : labels) result << label->fullText();
  return result;
}

TEST(RepeatedLanguagePaneTest, SectionsListTheirRowsAndAnEmptyReportIsQuiet) {
  PaneFixture f;
  EXPECT_EQ(f.pane->sectionTitle()->fullText(), QStringLiteral("Chapter Seven"));
  ASSERT_EQ(f.pane->wordRows().size(), 2u);
  ASSERT_EQ(f.pane->styleGroupRows().size(), 1u);
  EXPECT_EQ(f.pane->sectionTexts(), (QStringList{QStringLiteral("Most Used"), QStringLiteral("Style Groups")}));
  const RepeatedLanguageEntryRow& group = *f.pane->styleGroupRows()[0];
  EXPECT_EQ(group.look().fill, f.pane->wordRows()[0]->look().fill) << "the first rows of both sections match";
  EXPECT_EQ(group.parts().icon->symbol(), "square.stack.3d.up");
  EXPECT_EQ(group.parts().count->fullText(), QStringLiteral("2"));
  EXPECT_EQ(f.row(u"word:lantern").parts().position->fullText(), QStringLiteral("1/3"));
  EXPECT_EQ(f.row(u"word:ferry").parts().detail, nullptr) << "unselected rows show no detail";

  // An empty report keeps both section headings, puts the same quiet line under each, and adds the
  // closing note after them.
  f.store->repeatedLanguageReport.set(RepeatedLanguageReport::empty());
  f.settle();
  const QString nothing = QStringLiteral("Nothing repeated enough to show here.");
  EXPECT_EQ(f.pane->sectionTexts(),
            (QStringList{QStringLiteral("Most Used"), nothing, QStringLiteral("Style Groups"), nothing,
                         QStringLiteral("This section is quiet."),
                         QStringLiteral("Wrenloft checks only the text between the current heading and the next "
                                        "heading, so the report stays focused.")}));
  EXPECT_EQ(f.pane->rowFor(u"word:lantern"), nullptr);
}

TEST(RepeatedLanguagePaneTest, TheNameFilterFlipsItsLookWritesItsKeyAndRefreshesOnce) {
  PaneFixture f;
  RepeatsNameFilterButton& filter = *f.pane->nameFilter();
  EXPECT_EQ(filter.symbol(), "person.2.slash");
  EXPECT_EQ(filter.chipText(), QStringLiteral("Off"));
  EXPECT_EQ(filter.accessibleName(), QStringLiteral("Show character names in Repeats"));
  // Clearing the log and the recorded writes leaves only what the click causes, so one refresh and
  // one write of true can be checked exactly.
  f.harness.log.clear();
  f.harness.defaults.writes.clear();
  filter.click();
  f.settle();
  EXPECT_EQ(filter.symbol(), "person.2.fill");
  EXPECT_EQ(filter.description(), QStringLiteral("Character names included in Repeats."));
  EXPECT_EQ(filter.chipText(), QStringLiteral("On"));
  EXPECT_EQ(filter.accessibleName(), QStringLiteral("Hide character names in Repeats"));
  EXPECT_EQ(f.harness.defaults.writesOf(store_keys::kRepeatsShowNames), std::vector<nlohmann::json>{true});
  EXPECT_EQ(f.harness.log.count("refreshRepeats"), 1);
}

TEST(RepeatedLanguagePaneTest, ASelectedRowCopiesExpandsAndKeepsItsStateWhileItsIdStays) {
  PaneFixture f;
  // A short pane makes the content overflow, which the scroll check below needs.
  f.pane->resize(380, 260);
  f.select(u"word:lantern");
  RepeatedLanguageEntryRow* lantern = &f.row(u"word:lantern");
  ASSERT_NE(lantern->parts().detail, nullptr);
  EXPECT_EQ(lantern->parts().excerpt->fullText(), QStringLiteral("The lantern swung."));
  EXPECT_EQ(lantern->parts().alternativeWords.size(), 5u);
  ASSERT_NE(lantern->parts().expand, nullptr);
  EXPECT_EQ(lantern->parts().expand->text(), QStringLiteral("Show More"));
  lantern->parts().expand->click();
  f.settle();
  EXPECT_EQ(lantern->parts().alternativeWords.size(), 6u);
  EXPECT_EQ(lantern->parts().expand->text(), QStringLiteral("Show Less"));

  // The earlier text shows that a copy replaces what was there, with the clear coming before the
  // new text.
  f.clipboard.contents = u"earlier";
  lantern->parts().alternativeCopies[1]->click();
  EXPECT_EQ(f.clipboard.calls, (std::vector<std::string>{"clear", "setText"}));
  EXPECT_EQ(f.clipboard.contents, u"light");
  EXPECT_EQ(f.store->statusMessage.peek(), u"Alternative copied.");

  // A rebuild that keeps the entry keeps its row, its state and the scroll.
  QScrollBar* bar = f.pane->scrollArea()->verticalScrollBar();
  // setValue clamps to the maximum, so with less room to scroll the later check for 40 would fail
  // for the wrong reason.
  ASSERT_GT(bar->maximum(), 40);
  bar->setValue(40);
  RepeatedLanguageReport rebuilt = fixtureReport();
  // The changed subtitle proves that the kept row was really updated, while the pointer comparison
  // proves it was not replaced.
  rebuilt.wordEntries[0].subtitle = u"3 uses, rebuilt";
  f.store->repeatedLanguageReport.set(rebuilt);
  f.settle();
  EXPECT_EQ(&f.row(u"word:lantern"), lantern);
  EXPECT_TRUE(lantern->showsAllAlternatives());
  EXPECT_EQ(lantern->parts().subtitle->fullText(), QStringLiteral("3 uses, rebuilt"));
  EXPECT_EQ(bar->value(), 40);

  // One that drops it lets the row go; the entry comes back with a fresh row.
  rebuilt.wordEntries.erase(rebuilt.wordEntries.begin());
  // The lantern pointer must not be used after this change settles, since the row it points to has
  // been dropped.
  f.store->repeatedLanguageReport.set(rebuilt);
  f.settle();
  EXPECT_EQ(f.pane->rowFor(u"word:lantern"), nullptr);
  f.store->repeatedLanguageReport.set(fixtureReport());
  f.settle();
  EXPECT_FALSE(f.row(u"word:lantern").showsAllAlternatives());
}

TEST(RepeatedLanguagePaneTest, TheStepperWrapsAndUseReplacesTheCurrentOccurrence) {
  PaneFixture f;
  f.row(u"word:lantern").parts().previous->click();
  f.settle();
  // Read after the click, because a step may rebuild the report. The entry is a copy, so it stays
  // usable when the report is set again below.
  const RepeatedLanguageEntry entry = findRepeatedLanguageEntry(f.store->repeatedLanguageReport.peek(), u"word:lantern").value();
  // The size is cast to a signed type before subtracting, to match the signed index.
  EXPECT_EQ(repeatedLanguageOccurrenceIndex(*f.store, entry), std::int64_t(entry.occurrences.size()) - 1)
      << "one step back from the first is the last";
  EXPECT_EQ(f.row(u"word:lantern").parts().position->fullText(),
            QStringLiteral("%1/%2").arg(entry.occurrences.size()).arg(entry.count));
  f.row(u"word:lantern").parts().next->click();
  f.settle();
  EXPECT_EQ(repeatedLanguageOccurrenceIndex(*f.store, entry), 0);

  // The report stays the fixture's, so the ideas below belong to its lantern.
  f.store->repeatedLanguageReport.set(fixtureReport());
  std::map<std::u16string, RepeatThesaurusLookup> lookups;
  RepeatThesaurusLookup lookup{u"lantern"};
  // Nine ideas against a page of eight: the first page ends at "flame", More Ideas shows "candle"
  // alone, and a second click wraps round to "lamp".
  for (const char16_t* idea : {u"lamp", u"lanthorn", u"torch", u"beacon", u"glim", u"flare", u"glow", u"flame", u"candle"}) {
    lookup.ideas.push_back({idea});
  }
  lookups[repeatLookupKey(u"lantern")] = lookup;
  f.store->repeatThesaurusLookups.set(lookups);
  f.select(u"word:lantern");
  RepeatedLanguageEntryRow& lantern = f.row(u"word:lantern");
  EXPECT_EQ(words(lantern.parts().ideaWords).size(), 8);
  ASSERT_NE(lantern.parts().moreIdeas, nullptr);
  lantern.parts().moreIdeas->click();
  EXPECT_EQ(words(lantern.parts().ideaWords), QStringList{QStringLiteral("candle")});
  lantern.parts().moreIdeas->click();
  EXPECT_EQ(words(lantern.parts().ideaWords).first(), QStringLiteral("lamp"));

  lantern.parts().ideaCopies[2]->click();
  EXPECT_EQ(f.clipboard.contents, u"torch");
  EXPECT_EQ(f.store->statusMessage.peek(), u"Thesaurus idea copied.");
  // The stepper is back at index 0, so "lamp" replaces the range starting at 4 with length 7. The
  // first 18 characters then run from "The lamp swung." into the next sentence.
  lantern.parts().ideaUses[0]->click();
  f.settle();
  EXPECT_EQ(f.store->currentEditorBody().substr(0, 18), u"The lamp swung. Th");
}

// Stepping rebuilds a report equal to the one shown, so only the stored index changed: the row
// must still show the new position and excerpt, and the editor selection follow. A lookup the
// store starts shows at once too.
TEST(RepeatedLanguagePaneTest, ARowFollowsTheStoresStepsAndLookupsAtOnce) {
  PaneFixture f;
  // Built by the report builder from the same body and context, not taken from the fixture, so
  // that the rebuild after each step can compare equal to it.
  const RepeatedLanguageReport shown = buildRepeatedLanguageReport(reviewContext(*f.store), kBody, 0);
  f.store->repeatedLanguageReport.set(shown);
  f.select(u"word:lantern");
  const RepeatedLanguageEntry entry =
      findRepeatedLanguageEntry(f.store->repeatedLanguageReport.peek(), u"word:lantern").value();
  ASSERT_EQ(entry.occurrences.size(), 3u);
  const QString count = QString::number(entry.count);
  struct Step {
    bool forward;
    std::size_t index;
  };
  // Starting at index 0, the steps go forward to 1 and 2, wrap to 0, then go back and wrap to 2.
  // Both ends are crossed, once in each direction.
  for (const Step& step : std::vector<Step>{{true, 1}, {true, 2}, {true, 0}, {false, 2}}) {
    SCOPED_TRACE(step.index);
    RepeatedLanguageEntryRow& row = f.row(u"word:lantern");
    (step.forward ? row.parts().next : row.parts().previous)->click();
    f.settle();
    // If the reports differed, a changed report could explain the redraw, and the checks below
    // would no longer show that the index alone drives it.
    ASSERT_EQ(f.store->repeatedLanguageReport.peek(), shown) << "the rebuilt report is the one shown";
    EXPECT_EQ(row.parts().position->fullText(), QString::number(step.index + 1) + "/" + count);
    ASSERT_NE(row.parts().excerpt, nullptr);
    EXPECT_EQ(row.parts().excerpt->fullText(), QString::fromStdU16String(entry.occurrences[step.index].excerpt));
    EXPECT_EQ(f.store->editorSelection.peek(), entry.occurrences[step.index].range);
  }

  // The row stays selected and only the lookup map changes, so the loading text can come from
  // nothing but that change.
  f.store->repeatThesaurusLookups.mutate(
      [](auto& lookups) { lookups[repeatLookupKey(u"lantern")] = RepeatThesaurusLookup{u"lantern", true, {}, {}}; });
  f.settle();
  ASSERT_NE(f.row(u"word:lantern").parts().thesaurusStatus, nullptr);
  EXPECT_EQ(f.row(u"word:lantern").parts().thesaurusStatus->fullText(), QStringLiteral("Loading thesaurus ideas..."));
}

TEST(RepeatedLanguagePaneTest, LookUpShowsOnEverySelectedRowOnlyWhereADictionaryExists) {
  auto dictionary = std::make_shared<platform::FakeDictionary>();
  PaneFixture f(dictionary);
  for (const char16_t* id : {u"word:lantern", u"group:filter"}) {
    f.select(id);
    WritingReviewActionButton* lookUp = f.row(id).parts().lookUp;
    ASSERT_NE(lookUp, nullptr) << "Look Up on " << QString::fromStdU16String(id).toStdString();
    // The dictionary is called within the click itself: nothing settles between the last click and
    // the check of the looked-up words.
    lookUp->click();
  }
  // Look Up passes the entry's title, not its id, so the style group sends "Filter words" and not
  // "group:filter".
  EXPECT_EQ(dictionary->lookedUp(), (std::vector<std::u16string>{u"lantern", u"Filter words"}));
  EXPECT_EQ(f.row(u"group:filter").parts().thesaurus, nullptr) << "style groups offer no thesaurus";
  ASSERT_NE(f.row(u"group:filter").parts().emptyText, nullptr);
  EXPECT_EQ(f.row(u"group:filter").parts().emptyText->fullText(),
            QStringLiteral("No suggestions for this context. Try Look Up for dictionary and thesaurus entries."));

  // This half relies on the system dictionary of the test platform offering no Look Up. The
  // caption and the empty text must then point to online ideas and Thesaurus instead.
  PaneFixture desktop(platform::makeSystemDictionary());
  desktop.select(u"word:ferry");
  const RepeatedLanguageEntryRow::Parts& parts = desktop.row(u"word:ferry").parts();
  EXPECT_EQ(parts.lookUp, nullptr);
  ASSERT_NE(parts.caption, nullptr);
  EXPECT_EQ(parts.caption->fullText(), QStringLiteral("Online ideas."));
  ASSERT_NE(parts.emptyText, nullptr);
  EXPECT_EQ(parts.emptyText->fullText(), QStringLiteral("No suggestions shown yet. Use Thesaurus for more options."));
}

TEST(RepeatedLanguagePaneTest, HeadingsExcerptsAndDownloadedWordsShowLiterally) {
  PaneFixture f;
  // Qt would take this string for rich text if left to guess, drawing a bold x and trying to load
  // the image.
  const std::u16string markup = u"<b>x</b><img src=\"file:///etc/hostname\">";
  RepeatedLanguageReport report = fixtureReport();
  report.sectionTitle = markup;
  report.wordEntries[0].occurrences[0].excerpt = markup;
  report.wordEntries[0].alternatives.clear();
  f.store->repeatedLanguageReport.set(report);
  f.store->repeatThesaurusLookups.set({{repeatLookupKey(u"lantern"), {u"lantern", false, {{markup}}, std::nullopt}}});
  f.select(u"word:lantern");
  const QString shown = QString::fromStdU16String(markup);
  const RepeatedLanguageEntryRow::Parts& parts = f.row(u"word:lantern").parts();
  for (const ReviewLabel* label : {f.pane->sectionTitle(), parts.excerpt, parts.ideaWords.at(0)}) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->fullText(), shown);
    // One line too narrow for it ends in an ellipsis; what shows is still the text itself.
    EXPECT_TRUE(label->text() == shown || shown.startsWith(label->text().chopped(1))) << label->text().toStdString();
  }
  // Tooltips have no text format to set and Qt guesses rich text from their content, so this
  // checks the text as shown and not the raw string.
  EXPECT_EQ(platform::testing::shownToolTip(parts.ideaUses.at(0)->toolTip()),
            QStringLiteral("Replace this occurrence with ") + shown);
}

TEST(RepeatedLanguagePaneTest, ThePaneDrawsInBothSchemes) {
  PaneFixture f;
  f.select(u"word:lantern");
  for (const bool dark : {false, true}) {
    // A local class cannot read the loop's variable, so the scheme is copied into its own member
    // before it is shown.
    struct Backdrop final : QWidget {
      bool dark = false;
      void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrostedBackdrop(painter, QRectF(rect()), dark);
      }
    } backdrop;
    backdrop.dark = dark;
    backdrop.resize(380, 900);
    f.pane->setParent(&backdrop);
    f.pane->setDarkAppearance(dark);
    backdrop.show();
    // Changing a widget's parent hides it, so the pane has to be shown again on each pass.
    f.pane->show();
    EXPECT_TRUE(saveScreenshot(backdrop, dark ? "review-repeats-pane-dark" : "review-repeats-pane-light"));
    // Detaches the pane before the backdrop leaves scope. A QWidget deletes its children, and the
    // fixture's unique_ptr would then delete the pane a second time.
    f.pane->setParent(nullptr);
  }
}

}  // namespace
}  // namespace wrenloft::testing
