// Which panes the surface shows, how wide the fixed columns are and where the text column sits;
// what wakes the surface; and the editor wired to the store.

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include "editor/editor_host.h"
#include "model/session_state_files.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/text/gui/qt_text.h"
#include "ui/autosave_failure_notice.h"
#include "ui/dark_appearance_pane.h"
#include "ui/editor_wiring.h"
#include "ui/handoff_sync_banner.h"
#include "ui/notes_pane.h"
#include "ui/preview_pane_host.h"
#include "ui/surface_test_support.h"
#include "ui/writer_surface_layout.h"
#include "ui/zen_mode_status_hud.h"

namespace wrenloft::testing {
namespace {

// Tests the writing surface from its rules outwards. Plain functions that turn flags and stored
// widths into a plan come first, then a live surface on a store, and last the editor's connection
// to that store. The live tests change the store, settle, and then look at which panes exist,
// where they lie or how often the surface was evaluated. Factories let a test put its own panes in
// place of the real ones. Transitions and timings move only when a queue is advanced.
TEST(WriterSurfacePlanTest, ColumnsFollowPrecedenceAndTheHiddenInterface) {
  struct Case {
    const char* name;
    SurfaceInputs in;
    LeftColumn left;
    RightColumn right;
    bool bottomBar, banner, zen;
  };
  // With every flag raised, the result shows precedence alone. The hidden and plain variants copy
  // this set and change one flag each, so any difference comes from that flag.
  SurfaceInputs all;
  all.hasOutlineReference = all.isShowingNotes = all.isShowingWeb = true;
  all.isShowingAnyWritingReviewPane = all.isShowingPreview = all.hasHandoffPrompt = all.isZenModeEnabled = true;
  SurfaceInputs notesAndReview;
  notesAndReview.isShowingNotes = notesAndReview.isShowingAnyWritingReviewPane = true;
  notesAndReview.isShowingPreview = true;
  SurfaceInputs hidden = all;
  hidden.isInterfaceHidden = true;
  SurfaceInputs plain = all;
  plain.isPlainEditorMode = true;
  const Case cases[] = {
      {"outline reference before notes, browser before review and preview", all, LeftColumn::outlineReference,
       RightColumn::browser, true, true, true},
      {"notes once no reference, review before preview", notesAndReview, LeftColumn::notes,
       RightColumn::writingReview, true, false, false},
      {"hidden interface: no columns, bar or banner; zen display stays", hidden, LeftColumn::none, RightColumn::none,
       false, false, true},
      {"plain mode: no columns; bar and banner stay", plain, LeftColumn::none, RightColumn::none, true, true, true},
      {"nothing flagged", SurfaceInputs{}, LeftColumn::none, RightColumn::none, true, false, false},
  };
  for (const Case& c : cases) {
    // The width matters little here, as only the presence of each part is checked; widths have
    // their own test.
    const SurfacePlan plan = planSurface(c.in, 1400);
    EXPECT_EQ(plan.left, c.left) << c.name;
    EXPECT_EQ(plan.right, c.right) << c.name;
    EXPECT_EQ(plan.showsBottomBar, c.bottomBar) << c.name;
    EXPECT_EQ(plan.showsBanner, c.banner) << c.name;
    EXPECT_EQ(plan.showsZenStatus, c.zen) << c.name;
  }
}

// When the browser shares the row, both columns may be narrowed. At 900 the stored 400 and 420
// become 370 and 280, which leaves 250 for the rest; at 600 both stand at 280. The floor limits
// only the narrowing: a stored 250 stays 250 and is not raised.
TEST(WriterSurfacePlanTest, SideWidthsFollowTheWindowButNeverDropBelow280OrRiseAboveTheStoredWidth) {
  struct Case {
    const char* name;
    double rowWidth;
    bool notes;
    double notesWidth, webWidth;
    double left, browser;
  };
  const Case cases[] = {
      {"900 wide: notes narrowed to 370, browser to 280", 900, true, 400, 420, 370, 280},
      {"1400 wide, no left column: the browser keeps 420", 1400, false, 400, 420, 0, 420},
      {"narrow window: both stop at 280", 600, true, 400, 420, 280, 280},
      {"a stored width below 280 is used unchanged", 2000, true, 250, 420, 250, 420},
  };
  for (const Case& c : cases) {
    SurfaceInputs in;
    in.isShowingNotes = c.notes;
    in.notesPaneWidth = c.notesWidth;
    in.isShowingWeb = true;
    in.webPaneWidth = c.webWidth;
    // A browser is shown in every row of the table; the cases without one follow below.
    const SurfacePlan plan = planSurface(in, c.rowWidth);
    EXPECT_EQ(plan.leftWidth, c.left) << c.name;
    EXPECT_EQ(plan.rightWidth, c.browser) << c.name;
  }
  SurfaceInputs review;
  review.isShowingAnyWritingReviewPane = true;
  review.writingReviewPaneWidth = 700;
  // 700 is wider than the whole row of 500, so any narrowing at all would show.
  EXPECT_EQ(planSurface(review, 500).rightWidth, 700) << "the review column is never narrowed by the window";
  SurfaceInputs notesOnly;
  notesOnly.isShowingNotes = true;
  notesOnly.notesPaneWidth = 700;
  EXPECT_EQ(planSurface(notesOnly, 500).leftWidth, 700) << "without the browser the left column keeps its width";
}

// The conversion returns nothing when there is no width worth storing. Infinity is dropped as
// well, not clamped to 900, so a broken measurement cannot replace a good width.
TEST(WriterSurfacePlanTest, TheBrowserSetterDropsNonFiniteWidthsAndClamps) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(browserWidthToStore(std::nan("")), std::nullopt);
  EXPECT_EQ(browserWidthToStore(inf), std::nullopt);
  EXPECT_EQ(browserWidthToStore(-inf), std::nullopt);
  EXPECT_EQ(browserWidthToStore(1000), 900);
  EXPECT_EQ(browserWidthToStore(100), 280);
  EXPECT_EQ(browserWidthToStore(512), 512);

  SurfaceFixture f;
  f.surface->setBrowserWidth(600);
  // These two come after a valid 600 and must leave it in the store.
  f.surface->setBrowserWidth(std::nan(""));
  f.surface->setBrowserWidth(inf);
  EXPECT_EQ(f.store->webPaneWidth.peek(), 600);
}

// The width is the line width or the column less 48 on both sides, whichever is smaller, and never
// below zero. For 1200 that is 760 at (1200 - 760) / 2 = 220; for 700 it is 700 - 96 = 604 at 48.
// At 60 the paddings exceed the column, so the width is 0 and x lies at its middle, 30.
TEST(WriterSurfacePlanTest, TheTextColumnIsTheLineWidthCentredWithThePaddingOutside) {
  struct Case {
    const char* name;
    double column;
    bool fullWidth;
    double x, width;
  };
  const Case cases[] = {
      {"1200 wide: 760, centred", 1200, false, 220, 760},
      {"700 wide: 700 less two paddings", 700, false, 48, 604},
      {"full width: the column less the paddings", 1200, true, 48, 1104},
      {"a column narrower than the paddings: nothing", 60, false, 30, 0},
  };
  for (const Case& c : cases) {
    const TextColumn text = textColumnIn(c.column, 760, c.fullWidth, 48);
    EXPECT_EQ(text.x, c.x) << c.name;
    EXPECT_EQ(text.width, c.width) << c.name;
  }
}

// Carries its markdown in the value itself, so a test can have an outline reference without
// preparing a file.
OutlineReference someReference() {
  OutlineReference reference;
  reference.url = "/tmp/reference.md";
  reference.kind = OutlineReferenceKind::markdown;
  reference.title = u"reference";
  reference.markdown = u"# Reference";
  return reference;
}

TEST(WriterSurfaceTest, PanesAppearAndPersistWhileTheirCaseHolds) {
  int outlinePanesMade = 0;
  WriterSurface::PaneFactories panes;
  // Counts how often a pane is made. The parent passed in owns the widget, so the test never
  // deletes it.
  panes.outlineReference = [&](WrenloftStore&, QWidget* parent) {
    ++outlinePanesMade;
    return new QWidget(parent);
  };
  SurfaceFixture f(false, panes);
  // Both left panes are wanted from the start; the notes stay flagged while the reference takes
  // the place, and need no new request when it goes.
  f.store->isShowingNotes.set(true);
  f.store->outlineReference.set(someReference());
  f.settle();
  EXPECT_EQ(f.surface->plan().left, LeftColumn::outlineReference);
  QWidget* outline = f.surface->leftPane();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outlinePanesMade, 1);

  f.store->setOutlineReferencePaneWidth(500);
  f.settle();
  // The pointer is compared, not just the type: a pane made anew on each change of width would
  // lose its state.
  EXPECT_EQ(f.surface->leftPane(), outline) << "a width change keeps the pane";
  EXPECT_EQ(outline->width(), 500);
  // The pane's 500 plus 8 between it and the editor.
  EXPECT_EQ(f.surface->editorColumnRect().x(), 508);

  f.store->outlineReference.set(std::nullopt);
  f.settle();
  // No factory was given for the notes, so the surface supplies its own pane.
  EXPECT_NE(dynamic_cast<NotesPane*>(f.surface->leftPane()), nullptr) << "the notes come back once the reference goes";

  f.store->isInterfaceHidden.set(true);
  f.settle();
  EXPECT_EQ(f.surface->leftPane(), nullptr);
  // With no side column the editor takes the full 1200 of the surface.
  EXPECT_EQ(f.surface->editorColumnRect().width(), 1200);
}

// A pane from elsewhere that only remembers the scheme it was last given.
class SchemePane final : public QWidget, public DarkAppearancePane {
 public:
  using QWidget::QWidget;
  void setDarkAppearance(bool dark) override {
    dark_ = dark;
    ++calls_;
  }
  // Empty until the first call, so a pane that was never told the scheme is not mistaken for one
  // that was told light.
  std::optional<bool> dark() const { return calls_ ? std::optional<bool>(dark_) : std::nullopt; }

 private:
  bool dark_ = false;
  int calls_ = 0;
};

TEST(WriterSurfaceTest, EveryHostedPaneIsGivenTheSchemeWhenMadeAndOnEveryChange) {
  WriterSurface::PaneFactories panes;
  // One maker serves all four factories, since the test is about what the surface tells a pane and
  // not about the pane's content.
  const auto make = [](WrenloftStore&, QWidget* parent) -> QWidget* { return new SchemePane(parent); };
  panes.outlineReference = make;
  panes.writingReview = make;
  panes.browser = make;
  panes.preview = make;
  SurfaceFixture f(false, panes);
  // Set before any pane exists, so panes made later can learn it only at their making.
  f.surface->setDarkAppearance(true);
  // The cast to a reference throws if the pane is missing its type, so a wrong pane cannot pass as
  // one without a scheme.
  const auto scheme = [](QWidget* pane) { return dynamic_cast<SchemePane&>(*pane).dark(); };

  f.store->outlineReference.set(someReference());
  f.store->showWritingReviewTool(WritingReviewTool::repeats, true);
  f.settle();
  ASSERT_EQ(f.surface->plan().right, RightColumn::writingReview);
  EXPECT_EQ(scheme(f.surface->leftPane()), true) << "a pane made in the dark starts dark";
  EXPECT_EQ(scheme(f.surface->rightPane()), true);

  // No settling follows: the surface passes the change on to its panes within the call.
  f.surface->setDarkAppearance(false);
  EXPECT_EQ(scheme(f.surface->leftPane()), false);
  EXPECT_EQ(scheme(f.surface->rightPane()), false);

  struct Case {
    const char* name;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"browser", [&] { f.store->isShowingWeb.set(true); }},
      {"preview", [&] {
         // The browser and the review both go before the preview, so they have to be closed for
         // the preview to take the column.
         f.store->isShowingWeb.set(false);
         f.store->hideWritingReviewPanes();
         f.store->isShowingPreview.set(true);
       }},
  };
  for (const Case& c : cases) {
    // Dark is restored before the pane is shown, so each case tests the scheme given at the making
    // as well as the later switch.
    f.surface->setDarkAppearance(true);
    c.show();
    f.settle();
    EXPECT_EQ(scheme(f.surface->rightPane()), true) << c.name;
    f.surface->setDarkAppearance(false);
    EXPECT_EQ(scheme(f.surface->rightPane()), false) << c.name;
  }
}

// The preview and outline reference panes on their own queue, clock and parse worker.
struct ReadingPanes {
  // The body runs once all the members are built, so the services are complete when the factories
  // receive them, although they are declared further down.
  ReadingPanes() {
    panes.preview = makePreviewPaneFactory(services);
    panes.outlineReference = makeOutlinePaneFactory(services);
  }
  platform::ManualExecutor parser;
  platform::ManualQueue queue;
  // Initialised from the queue and the parser, which therefore have to stay declared above it.
  const MarkdownPreviewPane::Services services{queue, queue.manualClock(), &parser, nullptr,
                                               [](const QWidget*) { return false; }};
  WriterSurface::PaneFactories panes;
};

TEST(WriterSurfaceTest, ThePreviewAndTheOutlineReferenceFollowTheScheme) {
  // Declared before the fixture, so the queue and the worker are still there when the fixture
  // takes its panes down.
  ReadingPanes reading;
  SurfaceFixture f(false, reading.panes);
  f.store->outlineReference.set(someReference());
  f.store->isShowingPreview.set(true);
  f.settle();
  auto* preview = dynamic_cast<PreviewPaneHost*>(f.surface->rightPane());
  auto* outline = dynamic_cast<OutlinePaneHost*>(f.surface->leftPane());
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(outline, nullptr);
  // Judges by the lightness of the window colour, split at the middle of Qt's range of 0 to 255,
  // so no exact theme colour is fixed here.
  const auto isDark = [](QWidget* pane) { return pane->palette().color(QPalette::Window).lightness() < 128; };
  // Goes back to dark at the end, so the change is seen in both directions on the same two panes.
  for (bool dark : {true, false, true}) {
    f.surface->setDarkAppearance(dark);
    EXPECT_EQ(isDark(preview->pane()), dark);
    EXPECT_EQ(isDark(outline->pane()), dark);
  }
}

TEST(WriterSurfaceTest, ThePreviewsParseTimingReachesTheKeyBeingMeasured) {
  ReadingPanes reading;
  platform::ManualQueue& paneQueue = reading.queue;
  SurfaceFixture f(false, reading.panes);
  f.store->isShowingPreview.set(true);
  // Recording has to be on before the key begins, since nothing is measured while it is off.
  f.store->isLatencyRecordingEnabled.set(true);
  f.settle();
  ASSERT_NE(dynamic_cast<PreviewPaneHost*>(f.surface->rightPane()), nullptr);
  // The key begins before its text is committed, so the parse that the commit causes falls to this
  // key.
  ASSERT_TRUE(f.telemetry->beginLatencyKey(*f.store, u"a", LatencyKeyClass::character, f.store->mediaTime()));
  f.store->commitEditorBody(u"# Draft\n\nA line.", false, false);
  f.settle();
  paneQueue.runUntilIdle();
  // The clock moves between handing the parse to the worker and running it. Those 0.004 seconds
  // are all the time that passes, hence the 4 milliseconds expected at the end.
  paneQueue.manualClock().advance(0.004);
  reading.parser.runAll();
  // The finished parse reports back through the pane's queue, so without this the sample would
  // have no duration yet.
  paneQueue.runUntilIdle();
  ASSERT_FALSE(f.store->latencySamples.peek().empty());
  const std::optional<double> parse = f.store->latencySamples.peek().back().markdownParseMS;
  ASSERT_TRUE(parse.has_value()) << "the parse duration is recorded";
  EXPECT_NEAR(*parse, 4, 1e-6);
}

// The evaluation counter guards against the surface reading the body or the notes itself, which
// would make it work out its plan again on each key.
TEST(WriterSurfaceTest, TypingWakesNothingButTheEditorAndAMissingBackgroundDrawsNoLayer) {
  SurfaceFixture f;
  f.settle();
  const int before = f.surface->evaluations();
  f.store->commitEditorBody(u"A line the writer typed.", false, false);
  f.store->updateNotes(u"a note");
  f.settle();
  EXPECT_EQ(f.surface->evaluations(), before) << "the body and notes are the panes' own reads";

  f.store->editorBackgroundImagePath.set(std::string("/nonexistent/background.png"));
  f.settle();
  // The path is something the surface does read, so exactly one evaluation follows, yet a file
  // that cannot be loaded yields neither a view nor a background.
  EXPECT_EQ(f.surface->evaluations(), before + 1);
  EXPECT_EQ(f.surface->background()->mediaView(), nullptr);
  EXPECT_FALSE(hasEditorBackgroundImage(*f.store));
}

TEST(WriterSurfaceTest, TheBannerFollowsThePromptUnlessTheInterfaceIsHidden) {
  SurfaceFixture f;
  WrenloftHandoffPrompt prompt;
  prompt.sidecar.deviceName = u"Studio";
  // The conflict form of the prompt is the one checked for four buttons.
  prompt.isConflict = true;
  f.store->pendingHandoffPrompt.set(prompt);
  f.settle();
  EXPECT_TRUE(f.surface->banner()->isVisible());
  EXPECT_EQ(f.surface->banner()->buttons().size(), 4u);
  f.store->isInterfaceHidden.set(true);
  f.settle();
  EXPECT_FALSE(f.surface->banner()->isVisible());
  // Nothing sets the prompt again; it has to have survived in the store while the banner was
  // hidden.
  f.store->isInterfaceHidden.set(false);
  f.settle();
  EXPECT_TRUE(f.surface->banner()->isVisible()) << "the prompt still waits";
}

TEST(WriterSurfaceTest, TheAutosaveNoticeStaysWhileAutosavesFailWhateverIsHiddenAndStacksUnderTheBanner) {
  SurfaceFixture f;
  f.surface->resize(1000, 700);
  EXPECT_FALSE(f.surface->autosaveNotice()->isVisible());
  // The title contains markup on purpose. A label left to detect the format could show it in bold;
  // as plain text the tags stay visible as typed.
  const std::u16string notice = u"\u201CLetter <b>1</b>\u201D could not be autosaved: No space left on device.";
  f.store->autosaveFailureNotice.set(notice);
  f.settle();
  EXPECT_TRUE(f.surface->autosaveNotice()->isVisible());
  EXPECT_EQ(f.surface->autosaveNotice()->messageLabel().text(), platform::toQString(notice));
  EXPECT_EQ(f.surface->autosaveNotice()->messageLabel().textFormat(), Qt::PlainText);

  WrenloftHandoffPrompt prompt;
  prompt.sidecar.deviceName = u"Studio";
  f.store->pendingHandoffPrompt.set(prompt);
  f.store->isZenModeEnabled.set(true);
  // Zen mode, a hidden interface and a waiting prompt apply together, so the notice has to hold
  // out against all of them at once.
  f.store->isInterfaceHidden.set(true);
  f.settle();
  EXPECT_TRUE(f.surface->autosaveNotice()->isVisible()) << "zen mode and a hidden interface hide no failure";
  // Hiding the interface takes the banner away, so it must come back before the two can be
  // compared in position.
  f.store->isInterfaceHidden.set(false);
  f.settle();
  EXPECT_GE(f.surface->autosaveNotice()->geometry().top(), f.surface->banner()->geometry().bottom());

  f.store->autosaveFailureNotice.set(std::nullopt);
  f.settle();
  EXPECT_FALSE(f.surface->autosaveNotice()->isVisible());
}

// The zen display rises from the bottom edge while fading in, sinks while fading out, and only
// then goes; turned back on midway it turns round where it stands.
TEST(WriterSurfaceTest, TheZenDisplayComesAndGoesFromTheBottomEdgeAndTurnsRoundMidway) {
  // Declared before the fixture because the factory holds a reference to it, which is used
  // whenever a display is made.
  BottomBarServices services;
  WriterSurface::PaneFactories panes;
  panes.zenStatus = [&services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new ZenModeStatusHUD(store, services, parent);
  };
  SurfaceFixture f(false, panes);
  // The queue belongs to the fixture, so it can be filled in only now. That is early enough, since
  // the first display is made when zen mode is turned on below.
  services.queue = &f.harness.queue;
  const double duration = WriterSurface::kZenTransition.duration;
  const auto toggleZen = [&] {
    f.store->toggleZenModeFullScreen({});
    f.settle();
  };
  // The display's top edge when in place, and its fade relative to its usual 82 %.
  const auto hud = [&] { return dynamic_cast<ZenModeStatusHUD*>(f.surface->zenStatus()); };
  // In place, the display stands 16 above the bottom edge. Its height is read each time because a
  // new display may have replaced the last.
  const auto restingTop = [&] { return f.surface->height() - 16 - hud()->height(); };
  // Dividing by the usual opacity gives a value from 0 to 1 that can be compared directly with the
  // presence.
  const auto fade = [&] { return hud()->drawnOpacity() / ZenModeStatusHUD::kOpacity; };

  toggleZen();
  ASSERT_NE(hud(), nullptr);
  // Settling alone takes no time on the queue, so the transition is caught at its very start.
  EXPECT_EQ(f.surface->zenStatusPresence(), 0);
  EXPECT_DOUBLE_EQ(fade(), 0);
  EXPECT_GE(hud()->y(), f.surface->height()) << "it starts just below the bottom edge";
  // Qt's right() is the last pixel inside the rectangle, one less than the edge, hence the extra 1
  // beside the margin of 18.
  EXPECT_EQ(hud()->geometry().right(), f.surface->width() - 18 - 1);

  f.harness.queue.advance(duration / 2);
  const double midway = f.surface->zenStatusPresence();
  // The limits are wide so that the test does not depend on the curve of the transition, only on
  // its being under way.
  EXPECT_GT(midway, 0.2);
  EXPECT_LT(midway, 0.8);
  EXPECT_NEAR(fade(), midway, 1e-9);
  EXPECT_GT(hud()->y(), restingTop());
  EXPECT_LT(hud()->y(), f.surface->height());

  // Half a duration has already passed, so this runs beyond the end and the presence must stop at
  // exactly 1.
  f.harness.queue.advance(duration);
  EXPECT_EQ(f.surface->zenStatusPresence(), 1);
  EXPECT_DOUBLE_EQ(hud()->drawnOpacity(), ZenModeStatusHUD::kOpacity);
  EXPECT_EQ(hud()->y(), restingTop());

  // Leaving: still there, fading and sinking, until the transition ends.
  const QPointer<QWidget> first = hud();
  toggleZen();
  // The store is off at once; the display outlasts the flag that called for it, so the flag cannot
  // be used to tell whether it is still there.
  ASSERT_FALSE(f.store->isZenModeEnabled.peek());
  f.harness.queue.advance(duration / 2);
  ASSERT_EQ(f.surface->zenStatus(), first.data());
  const double leaving = f.surface->zenStatusPresence();
  EXPECT_GT(leaving, 0.2);
  EXPECT_LT(leaving, 0.8);
  const int leavingTop = hud()->y();
  EXPECT_GT(leavingTop, restingTop());

  // Back on midway: the same display, from where it stood, rising again.
  toggleZen();
  EXPECT_EQ(f.surface->zenStatus(), first.data()) << "no second display";
  // No time passed between the two readings, so any difference would be a restart from one of the
  // ends.
  EXPECT_NEAR(f.surface->zenStatusPresence(), leaving, 1e-9) << "no jump";
  EXPECT_EQ(hud()->y(), leavingTop);
  // A short step first, to see it rise from where it turned, before the longer one carries it into
  // place.
  f.harness.queue.advance(duration / 4);
  EXPECT_GT(f.surface->zenStatusPresence(), leaving);
  f.harness.queue.advance(duration);
  EXPECT_EQ(f.surface->zenStatusPresence(), 1);
  EXPECT_EQ(hud()->y(), restingTop());

  // Off to the end: removed only once out of sight; the next zen mode gets a new display.
  toggleZen();
  // 0.9 and then 0.2 add up to 1.1 durations, with one look just before the end and one just
  // after.
  f.harness.queue.advance(duration * 0.9);
  EXPECT_EQ(f.surface->zenStatus(), first.data());
  f.harness.queue.advance(duration * 0.2);
  EXPECT_EQ(f.surface->zenStatus(), nullptr);
  // A QPointer becomes null when its object is deleted, which tells destruction apart from a
  // widget that is only hidden.
  EXPECT_TRUE(first.isNull()) << "the display is destroyed, not just hidden";
  toggleZen();
  ASSERT_NE(hud(), nullptr);
  EXPECT_EQ(f.surface->zenStatusPresence(), 0);
}

TEST(EditorWiringTest, TypingCommitsWithoutAnUndoStepOrARevisionBump) {
  SurfaceFixture f(true);
  f.settle();
  LatencyTextView& view = *f.surface->editorHost()->textView();
  // (1200 - 760) / 2 gives the 220 on the left.
  EXPECT_EQ(f.surface->textColumnRect(), QRect(220, 0, 760, 800)) << "the editor sits centred at its line width";
  // The scroll view spans the editor area with its bar at the area's right edge; the text keeps
  // its centred column.
  platform::ScrollView& scroll = *f.surface->editorHost()->scrollView();
  EXPECT_EQ(scroll.geometry(), f.surface->editorColumnRect());
  // Mapped to the surface because the text view lies inside the scroll view, so its own x would
  // not show where it stands on the surface.
  EXPECT_EQ(view.mapTo(f.surface.get(), QPoint(0, 0)).x(), 220);
  EXPECT_EQ(view.width(), 760);
  EXPECT_LE(std::abs(scroll.verticalScroller()->geometry().right() - f.surface->editorColumnRect().right()), 2);
  RecordingUndoManager storeUndo;
  // Attached once the editor is in place, so the recorder sees only what the typing causes.
  f.store->attachUndoManager(&storeUndo);
  const int64_t revision = f.store->editorTextRevision.peek();
  view.setFocus();
  view.insertText(u"Hello");
  // Gives the commit time to reach the store; the body is checked after that.
  f.harness.advance(2);
  EXPECT_EQ(f.store->document.peek().body, u"Hello");
  // The text came from the view, so the store must not announce it as a new text for the view to
  // load.
  EXPECT_EQ(f.store->editorTextRevision.peek(), revision);
  EXPECT_TRUE(storeUndo.actions.empty()) << "the text view's typing step is the only undo";
  // The recorder is declared after the fixture and so destroyed before it; detaching keeps the
  // store from holding a pointer to an object that is gone.
  f.store->attachUndoManager(nullptr);
}

TEST(EditorWiringTest, ResizeSamplesKeepTheNewest200AndNothingWhileRecordingIsOff) {
  SurfaceFixture f;
  // The value holds callbacks bound to the store, so the test can call them directly as the editor
  // would, without an editor.
  WrenloftTextEditor value = makeWriterEditorValue(*f.store);
  ASSERT_TRUE(value.markLatencyResize);
  // A complete sample, so that only the switch can be the reason it is not kept.
  value.markLatencyResize(1, 500, 600, u"0-10", u"0-12", std::nullopt);
  value.beginLatencyInsert();
  value.beginLatencyCommand();
  EXPECT_TRUE(f.store->latencyResizeSamples.peek().empty());
  EXPECT_EQ(f.store->latency().latencyInsertStartedAt, std::nullopt);
  EXPECT_EQ(f.store->latency().latencyCommandStartedAt, std::nullopt);

  f.store->isLatencyRecordingEnabled.set(true);
  // The widths run from 500 to 700, one more than the limit. The last call pushes out the sample
  // of 500, which leaves 501 at the front and 700 at the back.
  for (int i = 0; i < 201; ++i) {
    value.markLatencyResize(i, 500, 500 + i, std::nullopt, std::nullopt, std::nullopt);
    // Checked after each call, so the list may not exceed the limit even for a moment and be
    // trimmed later.
    ASSERT_LE(f.store->latencyResizeSamples.peek().size(), 200u);
  }
  EXPECT_EQ(f.store->latencyResizeSamples.peek().size(), 200u);
  EXPECT_EQ(f.store->latencyResizeSamples.peek().front().widthAfter, 501) << "the oldest went";
  EXPECT_EQ(f.store->latencyResizeSamples.peek().back().widthAfter, 700);

  // Diagnostics the store keeps no record of.
  const auto before = f.store->latencyResizeSamples.peek();
  // Recording is still on at this point, so the unchanged samples are not owed to the switch.
  value.recordScrollMutationEvent(u"x");
  value.recordLaunchRestoreEvent(u"x");
  value.recordResizeRestoreEvent(u"x");
  value.markStartupTiming(u"x", std::nullopt);
  value.recordStartupTimingDuration(u"x", 1, std::nullopt);
  EXPECT_EQ(f.store->latencyResizeSamples.peek(), before);
}

}  // namespace
}  // namespace wrenloft::testing
