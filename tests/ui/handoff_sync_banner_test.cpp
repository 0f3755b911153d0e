// The draft-syncing banner: its buttons for a conflict and an update, its message, and device
// names shown as plain text.

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "ui/handoff_sync_banner.h"
#include "ui/label_text_test_support.h"
#include "ui/surface_test_support.h"

namespace wrenloft::testing {
namespace {

// Builds a prompt with a fixed time, so that the date in the message can be compared word for
// word. The literal is valid ISO 8601, which lets the parse result be dereferenced unchecked.
WrenloftHandoffPrompt promptFrom(std::u16string device, bool conflict) {
  WrenloftHandoffPrompt prompt;
  prompt.sidecar.deviceName = std::move(device);
  prompt.sidecar.updatedAt = *platform::parseIso8601("2026-03-01T10:00:00Z");
  prompt.isConflict = conflict;
  return prompt;
}

std::vector<QString> buttonTitles(const HandoffSyncBanner& banner) {
  std::vector<QString> titles;
  for (QPushButton* button : banner.buttons()) titles.push_back(button->text());
  return titles;
}

TEST(HandoffSyncBannerTest, AConflictOffersFourDecisionsAndAnUpdateThree) {
  surfaceTestApplication();
  std::vector<std::string> calls;
  // The handlers go in as pull, keep, copy, details, while the buttons stand in the reverse order;
  // clicking them from first to last must therefore record details, copy, keep, pull.
  HandoffSyncBanner banner({[&] { calls.push_back("pull"); }, [&] { calls.push_back("keep"); },
                            [&] { calls.push_back("copy"); }, [&] { calls.push_back("details"); }});
  banner.setPrompt(promptFrom(u"Studio", true));
  EXPECT_EQ(buttonTitles(banner), (std::vector<QString>{"Details", "Save Local Copy", "Keep Current Draft",
                                                         "Load Newer Draft"}));
  for (QPushButton* button : banner.buttons()) button->click();
  EXPECT_EQ(calls, (std::vector<std::string>{"details", "copy", "keep", "pull"}));
  EXPECT_EQ(banner.titleLabel().text(), "Draft Syncing conflict");

  // The same banner takes the second prompt, so the button for a local copy has to go away again.
  banner.setPrompt(promptFrom(u"Studio", false));
  EXPECT_EQ(buttonTitles(banner), (std::vector<QString>{"Details", "Keep Current Draft", "Load Newer Draft"}));
  EXPECT_EQ(banner.titleLabel().text(), "Draft Syncing update");
}

TEST(HandoffSyncBannerTest, AConflictShowsTheOrangeWarningAndAnUpdateTheAccentArrows) {
  surfaceTestApplication();
  HandoffSyncBanner banner({});
  for (const bool dark : {false, true}) {
    banner.setDarkAppearance(dark);
    banner.setPrompt(promptFrom(u"Studio", true));
    // Copied out now, because the next setPrompt() puts another drawing on the same label.
    const QImage conflict = banner.symbolLabel().pixmap().toImage();
    EXPECT_EQ(banner.symbolLabel().pixmap().deviceIndependentSize().toSize(), QSize(18, 18));
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(banner.symbolLabel()), QColor(255, 149, 0)));
    banner.setPrompt(promptFrom(u"Studio", false));
    // The accent is resolved for the scheme in use, whereas the orange above is the same value in
    // light and dark.
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(banner.symbolLabel()),
                                 platform::toQColor(platform::ThemeColors::accent(), dark)));
    EXPECT_NE(banner.symbolLabel().pixmap().toImage(), conflict);
  }
}

TEST(HandoffSyncBannerTest, TheMessageNamesSenderAndDateAndShowsMarkupLiterally) {
  surfaceTestApplication();
  EXPECT_EQ(handoffBannerMessage(promptFrom(u"Studio", false)),
            u"A newer draft from Studio is available from Mar 1, 2026, 10:00\u202FAM.");
  EXPECT_EQ(handoffBannerMessage(promptFrom(u"Studio", true)),
            u"A newer draft from Studio is available from Mar 1, 2026, 10:00\u202FAM, and this computer also changed.");
  HandoffSyncBanner banner({});
  banner.setPrompt(promptFrom(u"<b>x</b>", false));
  // A QLabel left on its default format guesses at rich text and would take the tags for bold
  // type, so the plain format is what keeps the sender's name literal.
  EXPECT_EQ(banner.messageLabel().textFormat(), Qt::PlainText);
  EXPECT_TRUE(banner.messageLabel().text().startsWith("A newer draft from <b>x</b> is available"));
}

TEST(HandoffSyncBannerTest, ALongMessageIsShownWholeOnAsManyLinesAsItNeeds) {
  surfaceTestApplication();
  HandoffSyncBanner banner({});
  banner.setPrompt(promptFrom(u"The writing room upstairs, by the window that looks over the garden and the "
                              u"old orchard beyond the wall \u00B7 ThinkPad X1 Carbon Gen 11",
                              true));
  const int width = HandoffSyncBanner::kMaximumWidth;
  // The banner is not shown here, so it gets its height by hand from heightForWidth(), and
  // activate() then places the message without waiting for the event loop.
  banner.resize(width, banner.heightForWidth(width));
  banner.layout()->activate();
  const QLabel& message = banner.messageLabel();
  // Two lines plus 2 pixels is the bound to beat: with a line spacing of 15 that is 32, which
  // three lines at 45 exceed.
  EXPECT_GT(message.heightForWidth(message.width()), 2 * message.fontMetrics().lineSpacing() + 2) << "three lines";
  EXPECT_GE(message.height(), message.heightForWidth(message.width()));
}

}  // namespace
}  // namespace wrenloft::testing
