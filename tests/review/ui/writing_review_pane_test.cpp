// The review column's host: its one tab, the breadcrumb it reads from the store, the tool pane it
// makes afresh on every switch, and the look it hands that pane.

#include <memory>
#include <optional>

#include <QPointer>

#include <gtest/gtest.h>

#include "platform/ui/theme_colors.h"
#include "review/ui/review_controls.h"
#include "review/ui/review_look.h"
#include "review/ui/review_ui_test_support.h"
#include "review/ui/writing_review_breadcrumb.h"
#include "review/ui/writing_review_pane.h"
#include "store/core/store_test_support.h"

namespace wrenloft::testing {
namespace {

namespace tc = platform::ThemeColors;

// A tool pane that remembers the look it was given.
class LookPane final : public QWidget, public DarkAppearancePane {
 public:
  using QWidget::QWidget;
  void setDarkAppearance(bool dark) override { dark_ = dark; }
  // Empty until a look is handed over, so a pane that was never told differs from one told to be
  // light.
  std::optional<bool> dark_;
};

// Only the punctuation tool gets a maker here, so showing another tool exercises the host's
// fallback. The maker captures this fixture's address to count the panes it makes, so the fixture
// must stay where it was built.
struct HostFixture {
  HostFixture() {
    // Qt needs its application object before the first widget is constructed.
    reviewTestApplication();
    store = harness.make();
    WritingReviewToolPaneMakers makers;
    makers[WritingReviewTool::punctuation] = [this](WrenloftStore&, QWidget* parent) -> QWidget* {
      ++flowPanesMade;
      return new LookPane(parent);
    };
    pane = std::make_unique<WritingReviewPane>(*store, harness.queue, std::move(makers));
    pane->resize(380, 700);
    pane->show();
  }
  // The pane was given references to the store and the queue, so it goes first. The member order
  // below would give the same result, and the explicit reset keeps it so if the members are ever
  // rearranged.
  ~HostFixture() { pane.reset(); }
  void settle() { harness.queue.runUntilIdle(); }

  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
  std::unique_ptr<WritingReviewPane> pane;
  int flowPanesMade = 0;
};

TEST(WritingReviewPaneTest, OneRepeatsTabSelectedOnlyWhileRepeatsIsActiveAndEveryClickShowsRepeats) {
  HostFixture f;
  f.store->showWritingReviewTool(WritingReviewTool::repeats, true);
  f.settle();
  // Stops the test here if the count is wrong, as the next line indexes the first tab.
  ASSERT_EQ(f.pane->tabBar()->tabs().size(), 1u);
  WritingReviewToolTab* tab = f.pane->tabBar()->tabs()[0];
  EXPECT_EQ(tab->text(), QStringLiteral("Repeats"));
  EXPECT_TRUE(tab->isSelected());

  // Drops the refresh logged when the tool was first shown, so the count of 1 below belongs to the
  // click alone.
  f.harness.log.clear();
  tab->click();
  f.settle();
  EXPECT_EQ(f.harness.log.count("refreshRepeats"), 1) << "a click on the shown tool still shows it";
  EXPECT_EQ(f.store->activeWritingReviewTool(), WritingReviewTool::repeats);

  // Punctuation has no tab of its own, so the single tab must lose its selection, and clicking it
  // must lead back to repeats.
  f.store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  f.settle();
  EXPECT_FALSE(tab->isSelected());
  tab->click();
  f.settle();
  EXPECT_EQ(f.store->activeWritingReviewTool(), WritingReviewTool::repeats);
  EXPECT_TRUE(tab->isSelected());
}

TEST(WritingReviewPaneTest, ASwitchMakesTheToolPaneAfreshAndHandsItTheLook) {
  HostFixture f;
  // The look is set before any punctuation pane exists, so the host has to remember it and pass it
  // on when it makes one.
  f.pane->setDarkAppearance(true);
  f.store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  f.settle();
  // A QPointer turns null when its widget is deleted, which lets the test see that the old pane is
  // really destroyed after the switch and not merely hidden.
  QPointer<QWidget> firstFlow = f.pane->toolPane();
  ASSERT_TRUE(dynamic_cast<LookPane*>(firstFlow.data()));
  EXPECT_EQ(dynamic_cast<LookPane*>(firstFlow.data())->dark_, true) << "a pane made in the dark starts dark";

  f.store->showWritingReviewTool(WritingReviewTool::fix, false);
  f.settle();
  EXPECT_TRUE(firstFlow.isNull());
  auto* standIn = dynamic_cast<WritingReviewToolStandIn*>(f.pane->toolPane());
  ASSERT_NE(standIn, nullptr) << "a tool without a maker shows a stand-in";
  EXPECT_EQ(standIn->tool(), WritingReviewTool::fix);

  f.store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  f.settle();
  // One pane from the first visit and one from the return; the fix tool in between doesn't go
  // through this maker.
  EXPECT_EQ(f.flowPanesMade, 2) << "coming back makes Flow's pane again, its view state fresh";
  EXPECT_EQ(f.pane->shownTool(), WritingReviewTool::punctuation);
  // No settling follows, so a new look must reach the pane already on show within the call itself.
  f.pane->setDarkAppearance(false);
  EXPECT_EQ(dynamic_cast<LookPane*>(f.pane->toolPane())->dark_, false);
}

TEST(WritingReviewPaneTest, TheBreadcrumbFollowsSelectionAndDocumentAndShowsTheSplitsChip) {
  HostFixture f;
  f.store->commitEditorBody(u"# One\n\nfirst\n\n## Two\n\nsecond", false, false);
  // Offset 25 falls inside "second", under the heading Two, which starts at 14. Offset 8 below
  // falls inside "first", under the heading One.
  f.store->editorSelection.set({25, 0});
  f.settle();
  EXPECT_EQ(f.pane->breadcrumb()->text(), QStringLiteral("Two"));
  f.store->editorSelection.set({8, 3});
  f.settle();
  EXPECT_EQ(f.pane->breadcrumb()->text(), QStringLiteral("One")) << "the selection's start counts";

  struct Case {
    WritingReviewTool tool;
    bool refreshing;
    std::optional<QString> status;
  };
  // Of these cases only lineEdit while refreshing has a status text. The fix and repeats rows pass
  // true as well, to show that a refresh alone isn't enough.
  const Case cases[] = {{WritingReviewTool::lineEdit, true, QStringLiteral("Checking...")},
                        {WritingReviewTool::lineEdit, false, std::nullopt},
                        {WritingReviewTool::fix, true, std::nullopt},
                        {WritingReviewTool::repeats, true, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(WritingReviewPane::statusTextFor(c.tool, c.refreshing), c.status) << int(c.tool);

  // Now the same rule is followed through the live host: the indicator set in the store must reach
  // the breadcrumb, and clearing it must remove the text altogether, not leave an empty string.
  f.store->isSplitsToolTestingEnabled.set(true);
  f.store->showWritingReviewTool(WritingReviewTool::lineEdit, false);
  f.store->showsLineEditRefreshIndicator.set(true);
  f.settle();
  EXPECT_EQ(f.pane->breadcrumb()->statusText(), QStringLiteral("Checking..."));
  EXPECT_EQ(f.pane->breadcrumb()->statusTint(), tc::reviewPurple());
  f.store->showsLineEditRefreshIndicator.set(false);
  f.settle();
  EXPECT_EQ(f.pane->breadcrumb()->statusText(), std::nullopt);
}

TEST(WritingReviewPaneTest, TypingAloneDoesNotWakeTheHost) {
  HostFixture f;
  f.store->commitEditorBody(u"# Heading\n\ntext", false, false);
  f.settle();
  // Taken after settling, so evaluations caused by the commit are already counted and any rise
  // afterwards comes from the typing. Were the host to observe the live body, each text change
  // would evaluate it again.
  const int before = f.pane->evaluations();
  f.store->handleEditorTextChange(u"# Heading\n\ntext and more");
  f.settle();
  EXPECT_EQ(f.pane->evaluations(), before) << "the live body is read without observing it";
}

}  // namespace
}  // namespace wrenloft::testing
