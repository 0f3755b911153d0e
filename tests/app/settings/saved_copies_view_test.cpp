// The saved-copies sheet: ages, its three states, which copy is shown, and restoring.

#include <chrono>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "app/saved_copies_view.h"
#include "model/wrenloft_json.h"
#include "persistence/saved_copies.h"
#include "platform/ui/theme_colors.h"
#include "settings_test_support.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

using namespace std::chrono_literals;

TEST(SavedCopyAgeTextTest, AgesTruncateToTheirUnit) {
  // A fixed time 30,000 days after the epoch keeps the ages independent of the real clock and
  // leaves room to go back 400 days.
  const platform::Timestamp now = platform::timestampFrom(std::chrono::system_clock::time_point{} + 1000h * 24 * 30);
  struct Case {
    std::chrono::seconds ago;
    std::u16string text;
  };
  // Ages are cut down, not rounded: 90 minutes is 1.5 hours and reads 1h, 36 hours is 1.5 days and
  // reads 1d, and 3599 seconds stops one short of the hour at 59m. A copy dated an hour in the
  // future gives a negative age and reads 0m.
  const Case cases[] = {{59s, u"0m ago"},     {90min, u"1h ago"},         {36h, u"1d ago"},
                        {45h * 24, u"1mo ago"}, {400h * 24, u"1y ago"}, {-3600s, u"0m ago"},
                        {3599s, u"59m ago"}};
  for (const Case& c : cases) EXPECT_EQ(savedCopyAgeText(now - c.ago, now), c.text) << c.ago.count();
}

class SavedCopiesTest : public testing::SettingsFixture {
 protected:
  // Describes a copy in the test folder without writing a file, so a test that restores one has to
  // write it there first. Ages are counted back from the store's own clock.
  FernwickSavedCopySummary copy(std::string id, std::u16string title, std::u16string preview, int minutesAgo) {
    return {id, folder.child(id), store().now() - std::chrono::minutes(minutesAgo), std::move(title), 1234,
            std::move(preview), false};
  }
};

TEST_F(SavedCopiesTest, ShowsLoadingEmptyAndListStatesAndTheNewestCopyFirst) {
  // The flag is set before the view is built, so the view must read the state it finds and not
  // only follow later changes.
  store().isLoadingSavedCopiesForCurrentProject.set(true);
  SavedCopiesView* view = showInSheet(new SavedCopiesView(store()));
  EXPECT_EQ(view->content(), SavedCopiesView::Content::loading);
  store().isLoadingSavedCopiesForCurrentProject.set(false);
  settle();
  EXPECT_EQ(view->content(), SavedCopiesView::Content::empty);

  // The first copy has an empty preview, so the default selection also covers the placeholder
  // text.
  store().savedCopiesForCurrentProjectDisplay.set({copy("b.wrenloft", u"Newest", u"", 5),
                                                   copy("a.wrenloft", u"Older", u"Once upon", 90)});
  settle();
  EXPECT_EQ(view->content(), SavedCopiesView::Content::list);
  ASSERT_EQ(view->rowButtons().size(), 2u);
  EXPECT_EQ(view->selectedCopy()->id, "b.wrenloft") << "with nothing clicked the newest is shown";
  EXPECT_EQ(view->previewTitle()->text(), "Newest");
  EXPECT_EQ(view->previewText()->text(), "No preview available.");
  view->rowButtons()[1]->click();
  EXPECT_EQ(view->previewTitle()->text(), "Older");
  EXPECT_EQ(view->previewText()->text(), "Once upon");
}

TEST_F(SavedCopiesTest, TheSheetShowsItsSymbolsAndLiesOnThePaperThroughout) {
  store().isLoadingSavedCopiesForCurrentProject.set(false);
  SavedCopiesView* view = showInSheet(new SavedCopiesView(store()));
  // The sheet is made larger than one row and a short preview need, so that bare areas are left to
  // sample.
  sheet->resize(760, 520);
  settle();
  QApplication::processEvents();
  ASSERT_EQ(view->content(), SavedCopiesView::Content::empty);
  auto* tray = view->findChild<QLabel*>("tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_FALSE(tray->pixmap().isNull()) << "the empty state shows the tray";
  for (QLabel* label : view->findChildren<QLabel*>()) {
    if (label->text() == "Saved Copies") {
      EXPECT_EQ(label->font().pixelSize(), 17);
    }
  }

  store().savedCopiesForCurrentProjectDisplay.set({copy("a.wrenloft", u"Only", u"Short", 1)});
  settle();
  QApplication::processEvents();
  auto* restore = dynamic_cast<StyledButton*>(view->restoreButton());
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->symbol(), "arrow.uturn.backward");

  // Below the one row and beside the short preview only the paper shows, never the window colour.
  const QImage image = sheet->grab().toImage();
  const QColor paper = toQColor(platform::ThemeColors::paper(), false);
  // Takes a point in a widget's own coordinates, which may lie outside the widget, and reads that
  // pixel from the picture of the whole sheet.
  const auto at = [&](QWidget* widget, QPoint point) { return image.pixelColor(widget->mapTo(sheet.get(), point)); };
  QWidget* row = view->rowButtons().front();
  QWidget* text = view->previewText();
  const QColor belowRows = at(row, QPoint(row->width() / 2, row->height() + 40));
  const QColor besideText = at(text, QPoint(text->width() - 20, text->height() - 20));
  for (const QColor& colour : {belowRows, besideText}) {
    // rgb() compares the eight-bit channels without alpha; comparing the QColor objects would also
    // tell apart differences that cannot be seen.
    EXPECT_EQ(colour.rgb(), paper.rgb()) << colour.name().toStdString() << " instead of " << paper.name().toStdString();
  }
}

TEST_F(SavedCopiesTest, AFilledListIsNotListedAgain) {
  store().savedCopiesForCurrentProjectDisplay.set({copy("a.wrenloft", u"Kept", u"x", 1)});
  SavedCopiesView* view = showInSheet(new SavedCopiesView(store()));
  // Called by hand on a list that is already filled, where it has to leave the list as it is.
  view->loadIfNeeded();
  settle();
  ASSERT_EQ(store().savedCopiesForCurrentProjectDisplay.peek().size(), 1u)
      << "an untitled session would have emptied a relisted list";
  EXPECT_EQ(view->selectedCopy()->title, u"Kept");
}

TEST_F(SavedCopiesTest, ACopyThatFailsToDecodeKeepsTheSheetOpenAndTheDocument) {
  const std::u16string before = store().document.peek().body;
  // The file sits where copy() places the id of the same name, so Restore finds a file but cannot
  // parse it.
  platform::writeWholeFile(folder.child("broken.wrenloft"), "{ not json");
  // Set to true first, so that finding it true at the end shows that the failed restore did not
  // close the sheet.
  store().isShowingSavedCopies.set(true);
  store().savedCopiesForCurrentProjectDisplay.set({copy("broken.wrenloft", u"Broken", u"x", 1)});
  SavedCopiesView* view = showInSheet(new SavedCopiesView(store()));
  view->restoreButton()->click();
  settle();
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts()[0].message, "Could Not Restore Saved Copy");
  EXPECT_TRUE(store().isShowingSavedCopies.peek());
  EXPECT_EQ(store().document.peek().body, before);
}

}  // namespace
}  // namespace wrenloft
