// The Repeats controls on the store: stepping through occurrences, replacing body text, the
// thesaurus lookup against a scripted word client on the manual queue, and Look Up.

#include "review/repeats/repeats_navigation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/testing/manual_executor.h"
#include "platform/dictionary/testing/fake_dictionary.h"
#include "review/repeats/repeats_report.h"
#include "review/review_coordinator.h"
#include "review/shared/review_context.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Selects the range as the store's own utility will, and scripts the rest.
class ScriptedUtilities final : public RepeatOccurrenceUtilities {
 public:
  // Only the editor selection is set here; the pending selection and its scroll flag stay as they
  // were. The recorded list lets a test read the last range and also prove that no call was made.
  void selectEditorRange(WrenloftStore& store, Range16 range) override {
    selections.push_back(range);
    store.editorSelection.set(range);
  }
  // The range and the sentence text are ignored, so a test decides the neighbouring words itself
  // through `wordsBefore` and `wordsAfter`, whichever occurrence is looked up.
  RepeatOccurrenceContext occurrenceSentenceContext(std::u16string_view word, Range16,
                                                    std::u16string_view) const override {
    return {std::u16string(word), wordsBefore, wordsAfter, u""};
  }
  // Words and phrases share one set and are compared exactly, case included: scripting "lantern"
  // rejects "lantern" but not "Lantern".
  bool isLookupWorthyWord(std::u16string_view word) const override { return !unworthy.contains(std::u16string(word)); }
  bool isLookupWorthyPhrase(std::u16string_view phrase) const override {
    return !unworthy.contains(std::u16string(phrase));
  }

  std::vector<Range16> selections;
  std::vector<std::u16string> wordsBefore;
  std::vector<std::u16string> wordsAfter;
  std::set<std::u16string> unworthy;
};

// Answers each request by the name of its first query item ("rel_syn" or "ml"); a scripted
// status outside 2xx fails the request as the real client does.
class ScriptedWordClient final : public WordSuggestionClient {
 public:
  // The "ml" item has to come first, since `fetchThesaurusWords` picks its script by the first
  // item. An empty neighbour leaves its item out instead of sending an empty value.
  std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                                 std::u16string_view right) const override {
    std::vector<WordQueryItem> items{{u"ml", std::u16string(word)}, {u"md", u"p"}, {u"max", u"24"}};
    if (!left.empty()) items.push_back({u"lc", std::u16string(left)});
    if (!right.empty()) items.push_back({u"rc", std::u16string(right)});
    return items;
  }
  // The request is recorded before the status is looked at, so failed requests count in `requests`
  // too.
  std::vector<DatamuseWordResponse> fetchThesaurusWords(const std::vector<WordQueryItem>& items) override {
    requests.push_back(items);
    const std::u16string& kind = items.front().name;
    // Integer division keeps the hundreds: 200 to 299 give 2 and pass, 404 gives 4 and 500 gives
    // 5, which throw. A kind with no scripted status reads as 0 and throws as well.
    if (statuses[kind] / 100 != 2) throw std::runtime_error("bad server response");
    // A kind with no scripted answer yields an empty list, which is a successful reply without
    // words and not a failure.
    return answers[kind];
  }

  std::map<std::u16string, std::vector<DatamuseWordResponse>> answers;
  std::map<std::u16string, int> statuses{{u"rel_syn", 200}, {u"ml", 200}};
  std::vector<std::vector<WordQueryItem>> requests;
};

// Requests wait on `executor` and their answers on the harness queue, so nothing asynchronous
// happens until a test calls `finishRequests`. That lets a test look at the state between starting
// a lookup and its answer.
class RepeatsControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = harness.make();
    services.utilities = utilities;
    services.wordClient = client;
    services.executor = &executor;
    services.dictionary = platform::makeSystemDictionary();
  }

  // The body is committed first because the report is built from the store's current text. The
  // report is then set directly, with the cursor at 0, so these tests do not wait for the review
  // coordination to build one.
  void showReportFor(std::u16string text) {
    store->commitEditorBody(std::move(text), false, false);
    store->repeatedLanguageReport.set(buildRepeatedLanguageReport(reviewContext(*store), store->currentEditorBody(), 0));
  }

  // Returns a copy, so its ranges stay usable after the store's report is replaced. An id that is
  // not in the report makes `value()` throw and fails the test at once.
  RepeatedLanguageEntry entry(std::u16string_view id) {
    return findRepeatedLanguageEntry(store->repeatedLanguageReport.peek(), id).value();
  }

  // Runs the background requests, then delivers their answers on the main queue.
  void finishRequests() {
    // The order matters: the answers reach the main queue only as the background work runs, so
    // draining the queue first would leave them undelivered.
    executor.runAll();
    harness.queue.runUntilIdle();
  }

  // Members are destroyed in reverse order, so the harness and the executor, which `services`
  // holds by plain pointer, outlive the fixture's hold on the store and the services.
  testing::StoreHarness harness;
  platform::ManualExecutor executor;
  std::shared_ptr<WrenloftStore> store;
  std::shared_ptr<ScriptedUtilities> utilities = std::make_shared<ScriptedUtilities>();
  std::shared_ptr<ScriptedWordClient> client = std::make_shared<ScriptedWordClient>();
  RepeatsServices services;
};

TEST_F(RepeatsControlsTest, SteppingWrapsBothWaysAndSelectsTheOccurrence) {
  const std::u16string text = u"The lantern swung. The lantern glowed. The lantern fell.";
  showReportFor(text);
  const RepeatedLanguageEntry lantern = entry(u"word:lantern");
  ASSERT_EQ(lantern.occurrences.size(), 3u);

  struct Step {
    std::int64_t step;
    std::int64_t index;
  };
  // From the first: back to the third, forward to the first, on to the second.
  for (const Step& s : std::vector<Step>{{-1, 2}, {+1, 0}, {+1, 1}, {+1, 2}, {+1, 0}}) {
    // With three occurrences the index wraps modulo 3. Nothing is stored at first, which counts as
    // index 0, so a step of -1 gives 2, and +1 from 2 gives 0.
    moveRepeatedLanguageOccurrence(*store, u"word:lantern", s.step, *utilities);
    EXPECT_EQ(store->repeatedLanguageOccurrenceIndexes.peek().at(u"word:lantern"), s.index);
    EXPECT_EQ(utilities->selections.back(), lantern.occurrences[static_cast<std::size_t>(s.index)].range);
  }
  // Stepping alone made the entry the selected one; the test has not called
  // `selectRepeatedLanguageEntry` yet.
  EXPECT_EQ(store->selectedRepeatedLanguageEntryID.peek(), u"word:lantern");

  // A stale stored index is clamped to the last occurrence.
  store->repeatedLanguageOccurrenceIndexes.set({{u"word:lantern", 7}});
  EXPECT_EQ(repeatedLanguageOccurrenceIndex(*store, lantern), 2);
  // Selecting goes through the same clamp: the stored 7 leads to occurrence 2, the last of three,
  // and not to a read past the end.
  selectRepeatedLanguageEntry(*store, u"word:lantern", *utilities);
  EXPECT_EQ(utilities->selections.back(), lantern.occurrences[2].range);

  // A missing entry records the selection and moves nothing.
  const std::size_t selections = utilities->selections.size();
  selectRepeatedLanguageEntry(*store, u"word:gone", *utilities);
  moveRepeatedLanguageOccurrence(*store, u"word:gone", 1, *utilities);
  EXPECT_EQ(store->selectedRepeatedLanguageEntryID.peek(), u"word:gone");
  EXPECT_EQ(utilities->selections.size(), selections);
}

TEST_F(RepeatsControlsTest, ReplacingBodyTextCommitsAnUndoableEditAndSelectsWithoutScrolling) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  store->commitEditorBody(u"The lantern swung.", false, false);
  const auto revision = store->editorTextRevision.peek();

  // {4, 7} is "lantern". The wanted selection {4, 40} would end at 44, but the new text has 15
  // units, so its length is cut to 15 - 4 = 11.
  store->replaceBodyText({4, 7}, u"lamp", {4, 40});
  EXPECT_EQ(store->currentEditorBody(), u"The lamp swung.");
  EXPECT_EQ(store->document.peek().body, u"The lamp swung.");
  EXPECT_EQ(store->editorSelection.peek(), (Range16{4, 11}));
  EXPECT_EQ(store->pendingEditorSelection.peek(), (Range16{4, 11}));
  EXPECT_FALSE(store->pendingEditorSelectionShouldScroll.peek());
  EXPECT_EQ(store->editorTextRevision.peek(), revision + 1);
  // The undo manager was attached before the first commit, yet holds one action: the commit made
  // with both flags false registered none, and the replacement registered exactly one.
  ASSERT_EQ(undo.actions.size(), 1u);
  undo.undo();
  EXPECT_EQ(store->currentEditorBody(), u"The lantern swung.");

  // A range past the end is cut to the text.
  store->replaceBodyText({14, 10}, u"!", {100, 0});
  // The undone text has 18 units, so {14, 10} is cut to the last four, "ung.", and "!" takes their
  // place.
  EXPECT_EQ(store->currentEditorBody(), u"The lantern sw!");
  // The selection is cut against the new text, not the old one: the caret asked for at 100 lands
  // at 15, the end of the shortened body.
  EXPECT_EQ(store->editorSelection.peek(), (Range16{15, 0}));
}

TEST_F(RepeatsControlsTest, ReplacingAnOccurrenceChecksTheWordIsStillThere) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  showReportFor(u"Don\u2019t go. The lantern swung. Don't stay.");
  RepeatedLanguageEntry entry;
  entry.id = u"word:don't";
  entry.title = u"don't";
  // The second occurrence is recorded where the text no longer holds it.
  entry.occurrences = {{{0, 5}, u""}, {{27, 5}, u""}};
  // The tool has to count as shown for the rebuild checked at the end. The report put in place
  // below has no entries and a marker title, so the replacement must work from the entry passed
  // in, and a changed title proves a rebuild.
  store->isShowingRepeatedLanguage.set(true);
  RepeatedLanguageReport stale;
  stale.sectionTitle = u"stale";
  store->repeatedLanguageReport.set(stale);

  struct Case {
    const char* behaviour;
    std::u16string replacement;
    std::int64_t index;
    std::u16string body;
    std::u16string status;
  };
  // The cases run in order on one store, each starting from the body the previous one left.
  // "Never" is as long as the five units it replaces, so later offsets do not move: {27, 5} holds
  // ". Don" before and after, while the word itself starts at 29.
  const std::vector<Case> cases = {
      {"blanks only do nothing", u" \n ", 0, u"Don\u2019t go. The lantern swung. Don't stay.", u""},
      {"a curly apostrophe and capitals still match; blanks around the word go",
       u"  Never ", 0, u"Never go. The lantern swung. Don't stay.",
       u"Replaced \u201Cdon't\u201D with \u201CNever\u201D"},
      {"the text moved under the report: refused", u"Never", 1, u"Never go. The lantern swung. Don't stay.",
       std::u16string(kCouldNotReplaceOccurrenceStatus)},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an empty status after the blank replacement means no message
    // was set and not one left over.
    store->statusMessage.set(u"");
    store->repeatedLanguageOccurrenceIndexes.set({{entry.id, c.index}});
    replaceRepeatOccurrence(*store, c.replacement, entry);
    EXPECT_EQ(store->currentEditorBody(), c.body) << c.behaviour;
    EXPECT_EQ(store->statusMessage.peek(), c.status) << c.behaviour;
  }
  // The refused third case ran last, so this also shows that a refusal leaves the selection where
  // the successful replacement put it.
  EXPECT_EQ(store->editorSelection.peek(), (Range16{0, 5})) << "the replacement is selected";
  EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());
  // One action for three attempts: neither the blank replacement nor the refused one registers an
  // undo.
  EXPECT_EQ(undo.actions.size(), 1u);
  EXPECT_NE(store->repeatedLanguageReport.peek().sectionTitle, u"stale") << "the shown report is rebuilt";
}

TEST_F(RepeatsControlsTest, ThesaurusIdeasMergeSynonymsThenMeaningsOnce) {
  showReportFor(u"She looked at the lantern. The old lantern swung.");
  // Only the nearest neighbour on each side is sent: "the", the last word before, becomes "lc",
  // and "at" is left out; "swung" becomes "rc".
  utilities->wordsBefore = {u"at", u"the"};
  utilities->wordsAfter = {u"swung"};
  std::vector<DatamuseWordResponse> synonyms = {
      {u"lamp", 90, std::vector<std::u16string>{u"n"}},
      {u"Lantern", 80, std::nullopt},          // the looked-up word itself
      {u"light", std::nullopt, std::nullopt},  // no score, no tags
      {u"bad idea", 50, std::nullopt},         // not worthy
  };
  // "Lamp" repeats a synonym in another case, so the first one stays, with its score of 90 and its
  // tag.
  std::vector<DatamuseWordResponse> meanings = {{u"Lamp", 70, std::nullopt}, {u"torch\u2019s", 60, std::nullopt}};
  // Thirty distinct words, enough to pass the limit of 24. Their scores rise with `i`, so sorting
  // by score would bring the last ones forward and be noticed below.
  for (int i = 0; i < 30; ++i) meanings.push_back({u"idea" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26), i, std::nullopt});
  meanings.push_back({u"torch's", 1, std::nullopt});
  client->answers = {{u"rel_syn", synonyms}, {u"ml", meanings}};
  utilities->unworthy = {u"bad idea"};

  const RepeatedLanguageEntry lantern = entry(u"word:lantern");
  loadRepeatThesaurusIdeas(*store, lantern, services);
  // The lookup is stored as loading as soon as the call returns, before either request has run.
  // The second call below relies on this to do nothing.
  EXPECT_EQ(repeatThesaurusLookup(*store, lantern), (RepeatThesaurusLookup{u"lantern", true, {}, std::nullopt}));

  // A loading lookup ignores further requests.
  loadRepeatThesaurusIdeas(*store, lantern, services);
  // Two tasks, one for synonyms and one for meanings; a second start would have made it four.
  EXPECT_EQ(executor.pendingCount(), 2u);
  finishRequests();

  ASSERT_EQ(client->requests.size(), 2u);
  // The synonym request carries no neighbouring words; only the meaning request below gets "lc"
  // and "rc".
  EXPECT_EQ(client->requests[0], (std::vector<WordQueryItem>{{u"rel_syn", u"lantern"}, {u"md", u"p"}, {u"max", u"24"}}));
  EXPECT_EQ(client->requests[1], (std::vector<WordQueryItem>{
                                     {u"ml", u"lantern"}, {u"md", u"p"}, {u"max", u"24"}, {u"lc", u"the"}, {u"rc", u"swung"}}));

  const auto lookup = repeatThesaurusLookup(*store, lantern);
  ASSERT_TRUE(lookup.has_value());
  EXPECT_FALSE(lookup->isLoading);
  EXPECT_EQ(lookup->errorMessage, std::nullopt);
  // Asserted, not just expected, because the checks below index up to 23.
  ASSERT_EQ(lookup->ideas.size(), kThesaurusIdeaLimit);
  EXPECT_EQ(lookup->ideas[0], (RepeatThesaurusIdea{u"lamp", 90, {u"n"}}));
  // A missing score is stored as 0 and missing tags as an empty list, and the word is still kept.
  EXPECT_EQ(lookup->ideas[1], (RepeatThesaurusIdea{u"light", 0, {}}));
  EXPECT_EQ(lookup->ideas[2], (RepeatThesaurusIdea{u"torch\u2019s", 60, {}}));
  // The rest in the order received, not by score, and nothing after the 24th.
  EXPECT_EQ(lookup->ideas[3].word, u"ideaaa");
  EXPECT_EQ(lookup->ideas[23].word, u"ideaua");
  EXPECT_EQ(lookup->ideas[23].score, 20);
  EXPECT_EQ(store->statusMessage.peek(), kThesaurusIdeasLoadedStatus);

  // A lookup holding ideas is not started again.
  loadRepeatThesaurusIdeas(*store, lantern, services);
  EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(RepeatsControlsTest, AFailedOrEmptyLookupIsTriedAgain) {
  showReportFor(u"The lantern swung. The lantern fell.");
  const RepeatedLanguageEntry lantern = entry(u"word:lantern");
  for (const auto& [kind, status] : std::vector<std::pair<std::u16string, int>>{{u"rel_syn", 404}, {u"ml", 500}}) {
    // Both statuses are reset on each pass so that exactly one request fails, first the synonyms
    // and then the meanings.
    client->statuses = {{u"rel_syn", 200}, {u"ml", 200}};
    client->statuses[kind] = status;
    client->answers = {{u"rel_syn", {{u"lamp", 1, std::nullopt}}}};
    loadRepeatThesaurusIdeas(*store, lantern, services);
    finishRequests();
    // In the second pass the synonym request succeeds with "lamp", yet no ideas are kept: one
    // failed request fails the whole lookup.
    EXPECT_EQ(repeatThesaurusLookup(*store, lantern),
              (RepeatThesaurusLookup{u"lantern", false, {}, std::u16string(kThesaurusFailedStatus)}));
    EXPECT_EQ(store->statusMessage.peek(), kThesaurusFailedStatus);
  }

  client->statuses = {{u"rel_syn", 200}, {u"ml", 200}};
  client->answers = {};
  loadRepeatThesaurusIdeas(*store, lantern, services);
  finishRequests();
  // Two successful replies without words leave no error message, which sets this apart from a
  // failure; the status line says so separately. Holding no ideas, the lookup may start again.
  EXPECT_EQ(repeatThesaurusLookup(*store, lantern), (RepeatThesaurusLookup{u"lantern", false, {}, std::nullopt}));
  EXPECT_EQ(store->statusMessage.peek(), kNoThesaurusIdeasStatus);

  client->answers = {{u"ml", {{u"lamp", 1, std::nullopt}}}};
  loadRepeatThesaurusIdeas(*store, lantern, services);
  finishRequests();
  EXPECT_EQ(repeatThesaurusLookup(*store, lantern)->ideas.size(), 1u);
  // Four lookups of two requests each. The failed ones count too, so a failure in one request does
  // not keep the other from being sent.
  EXPECT_EQ(client->requests.size(), 8u);
}

TEST_F(RepeatsControlsTest, AnUnworthyWordNeverStartsARequest) {
  utilities->unworthy = {u"lantern"};
  showReportFor(u"The lantern swung. The lantern fell.");
  loadRepeatThesaurusIdeas(*store, entry(u"word:lantern"), services);
  EXPECT_EQ(executor.pendingCount(), 0u);
  // The worthiness check comes before anything is stored, so there is not even an empty or loading
  // lookup left behind.
  EXPECT_TRUE(store->repeatThesaurusLookups.peek().empty());
}

TEST_F(RepeatsControlsTest, AnAnswerAfterTheStoreIsReleasedIsDropped) {
  showReportFor(u"The lantern swung. The lantern fell.");
  client->answers = {{u"rel_syn", {{u"lamp", 1, std::nullopt}}}};
  loadRepeatThesaurusIdeas(*store, entry(u"word:lantern"), services);
  // The requests are still pending when the fixture lets go of the store. That the weak pointer
  // expires shows that the queued work does not keep the store alive.
  std::weak_ptr<WrenloftStore> weak = store;
  store.reset();
  EXPECT_TRUE(weak.expired());
  // The background work still runs, as the two recorded requests show; delivering its answers must
  // cope with the store being gone.
  finishRequests();
  EXPECT_EQ(client->requests.size(), 2u);
}

TEST_F(RepeatsControlsTest, LookUpSaysItIsNotAvailableOnThisSystem) {
  showReportFor(u"The lantern swung. The lantern fell.");
  const auto dictionary = platform::makeSystemDictionary();
  EXPECT_FALSE(dictionary->isAvailable()) << "views offer no Look Up here";
  lookUpRepeatWord(*store, entry(u"word:lantern"), *dictionary);
  EXPECT_EQ(store->statusMessage.peek(), kLookUpUnavailableStatus);

  // A dictionary that opens reports it.
  platform::FakeDictionary opening;
  EXPECT_TRUE(opening.isAvailable());
  // The same call now replaces the "unavailable" status with the one naming the word, so the
  // message follows what the dictionary reports.
  lookUpRepeatWord(*store, entry(u"word:lantern"), opening);
  EXPECT_EQ(opening.lookedUp(), std::vector<std::u16string>{u"lantern"});
  EXPECT_EQ(store->statusMessage.peek(), u"Opened Dictionary for \u201Clantern\u201D");
}

// Over the real review coordination: each step selects its occurrence in the editor with a scroll
// request, and the report rebuilt once the caret has moved there keeps the stepped entry selected
// at the index the writer stepped to, though another entry leads the report.
TEST(RepeatsSteppingTest, TheReportRebuiltForTheNewCaretKeepsTheEntryAndTheIndex) {
  testing::StoreHarness harness;
  std::vector<std::int64_t> rebuiltAt;
  ReviewCoordinationSetup setup;
  // Wraps the real builder and notes the cursor of each build. The list is captured by reference
  // and is therefore declared before the store that ends up holding this callback.
  setup.builders.repeats = [&rebuiltAt](const ReviewContext& context, std::u16string_view text, std::int64_t cursor) {
    rebuiltAt.push_back(cursor);
    return buildRepeatedLanguageReport(context, text, cursor);
  };
  StoreEnvironment environment = harness.environment();
  // The coordination has to be in the environment before `create`, which takes the environment to
  // build the store.
  environment.review = makeStoreReviewCoordination(setup);
  const std::shared_ptr<WrenloftStore> store = WrenloftStore::create(environment, platform::Uuid::random());
  store->commitEditorBody(u"# Crossing\n\nThe ferry slept. A lantern swung over the ferry rail.\n\n"
                          u"The ferry woke, the lantern guttered, and the ferry bell rang.\n\n"
                          u"By dusk the lantern was out.\n",
                          false, false);
  store->showWritingReviewTool(WritingReviewTool::repeats, true);
  harness.advance(2);
  const RepeatedLanguageReport& report = store->repeatedLanguageReport.peek();
  ASSERT_FALSE(report.wordEntries.empty());
  // "ferry" stands four times and "lantern" three, so ferry leads and is selected by default. A
  // rebuild that fell back to the default would move the selection off lantern and be caught
  // below.
  ASSERT_EQ(report.wordEntries.front().id, u"word:ferry") << "another entry leads the report";
  ASSERT_EQ(store->selectedRepeatedLanguageEntryID.peek(), u"word:ferry");
  // A copy taken before any step, so the expected ranges do not come from the rebuilt reports they
  // are compared with.
  const RepeatedLanguageEntry lantern = findRepeatedLanguageEntry(report, u"word:lantern").value();
  ASSERT_EQ(lantern.occurrences.size(), 3u);

  RepeatOccurrenceRoutines routines;
  struct Step {
    std::int64_t step;
    std::int64_t index;
  };
  // Forward to the end and round to the first, then back round to the last.
  for (const auto [step, index] : std::vector<Step>{{+1, 1}, {+1, 2}, {+1, 0}, {-1, 2}}) {
    SCOPED_TRACE(index);
    moveRepeatedLanguageOccurrence(*store, u"word:lantern", step, routines);
    const Range16 occurrence = lantern.occurrences[static_cast<std::size_t>(index)].range;
    EXPECT_EQ(store->editorSelection.peek(), occurrence);
    EXPECT_EQ(store->pendingEditorSelection.peek(), occurrence);
    EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());

    // Emptied after the step and before time advances, so the list holds only the builds this step
    // caused.
    rebuiltAt.clear();
    harness.advance(1);
    ASSERT_EQ(rebuiltAt, std::vector<std::int64_t>{occurrence.location}) << "rebuilt once, for the new caret";
    EXPECT_EQ(store->selectedRepeatedLanguageEntryID.peek(), u"word:lantern");
    const RepeatedLanguageEntry rebuilt =
        findRepeatedLanguageEntry(store->repeatedLanguageReport.peek(), u"word:lantern").value();
    // Read through the rebuilt entry: the index has to survive the new report, or the next step
    // would start from the wrong occurrence.
    EXPECT_EQ(repeatedLanguageOccurrenceIndex(*store, rebuilt), index);
    EXPECT_EQ(rebuilt.occurrences[static_cast<std::size_t>(index)].range, occurrence);
    // The rebuild itself must not move the caret, or it would call for another rebuild.
    EXPECT_EQ(store->editorSelection.peek(), occurrence);
  }
}

}  // namespace
}  // namespace wrenloft
