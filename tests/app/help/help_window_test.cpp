/*
 * Drives the help window and the windows that show a single resource text, using real widgets but
 * a temporary resources folder and a fake desktop. The fixture writes a help file with two topics;
 * a test that needs other text overwrites it, or adds a resource file, before opening the window.
 * Actions go in as clicks, keys and links, and the results are read from the current topic, the
 * clipboard, the palette, grabbed pixels and the URLs that the fake desktop recorded. The help
 * window is destroyed when closed, whereas a resource window survives and is shown again, so
 * pointers to the two kinds must be treated differently.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <fstream>

#include "app/help_windows.h"
#include "app/menu_bar.h"
#include "app/pixel_contrast.h"
#include "platform/desktop/testing/fake_desktop.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/ui/kit/runs_text.h"

namespace wrenloft {
namespace {

// Creates the QApplication on the first call and returns the same one afterwards, since a process
// may have only one. argc and argv are static because Qt refers to them for as long as the
// application lives. The instance is never deleted, so it outlasts each fixture.
QApplication& app() {
  static int argc = 1;
  static char name[] = "wl_app_help_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// The members are built before the constructor's body runs, so before app() is called and before
// the help file is written. No member may therefore create a widget or need the file while it is
// being constructed; both are first needed when a test shows a window.
class HelpWindowTest : public ::testing::Test {
 protected:
  HelpWindowTest() {
    app();
    std::ofstream(folder.child("WrenloftHelp.md"))
        << "# First\nIntro with [a link](help://second) and [outside](https://example.com).\n"
           "# Second\nSecond intro.\n";
  }

  // Declared first because the members below depend on it: resources asks it for its path, and
  // windows is given resources and the desktop. Destruction runs in reverse, so the folder goes
  // last.
  platform::TemporaryFolder folder;
  platform::Resources resources{[this](std::string_view name) -> std::optional<std::string> {
                                  if (name == "WRENLOFT_RESOURCES_DIR") return folder.path();
                                  return std::nullopt;
                                },
                                folder.child("prefix")};
  platform::FakeDesktop desktop;
  ApplicationHelpWindows windows{resources, platform::localFileSystem(), &desktop};
};

TEST_F(HelpWindowTest, ReopeningKeepsTheTopicAndAfterACloseStartsAtTheFirst) {
  windows.showHelp();
  WrenloftHelpView* view = windows.help().view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(windows.help().window()->minimumSize(), QSize(760, 520));
  EXPECT_EQ(view->topicList().width(), 275);
  EXPECT_EQ(view->currentTopic().id, u"first");
  view->topicButtons()[1]->click();
  EXPECT_EQ(view->currentTopic().id, u"second");

  windows.showHelp();
  // Showing an open window again must reuse the view; a rebuilt one would lose the chosen topic.
  EXPECT_EQ(windows.help().view(), view);
  EXPECT_EQ(view->currentTopic().id, u"second");

  windows.help().window()->close();
  // Closing only schedules the deletion, and no event loop runs here to carry it out. Sending the
  // deferred deletes by hand does so, after which window() is null and the old view pointer must
  // not be used.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.help().window(), nullptr);
  windows.showHelp();
  EXPECT_EQ(windows.help().view()->currentTopic().id, u"first");
}

TEST_F(HelpWindowTest, TheTopicsLieOnTheWindowColourThePageOnTheTextBackground) {
  // Replaces the fixture's file, and must come before showHelp so that the window is built from
  // this text.
  std::ofstream(folder.child("WrenloftHelp.md")) << "# First\nIntro.\n## Steps\n- One\n- Two\n";
  windows.showHelp();
  WrenloftHelpView* view = windows.help().view();
  ASSERT_NE(view, nullptr);
  QApplication::processEvents();
  const QImage image = windows.help().window()->grab().toImage();
  const auto at = [&](QWidget* widget, QPoint point) {
    // The colour is taken from the grab of the whole window, so a point inside a nested widget is
    // first mapped to window coordinates.
    return image.pixelColor(widget->mapTo(windows.help().window(), point));
  };
  QWidget* list = view->topicList().viewport();
  QWidget* page = view->page().viewport();
  // The points lie 10 pixels above the bottom edge, below the short contents, so they hit bare
  // background and not text.
  EXPECT_EQ(at(list, QPoint(list->width() / 2, list->height() - 10)).rgb(), view->palette().color(QPalette::Window).rgb());
  EXPECT_EQ(at(page, QPoint(page->width() - 10, page->height() - 10)).rgb(), view->palette().color(QPalette::Base).rgb());

  // Each bullet mark is in the secondary colour, its item's text in the primary one.
  int bullets = 0;
  for (QLabel* label : view->page().widget()->findChildren<QLabel*>()) {
    if (label->text() != QStringLiteral("\u2022")) continue;
    ++bullets;
    // The secondary colour is recognised by its transparency: the mark's alpha must be below 0.7.
    EXPECT_LT(label->palette().color(QPalette::WindowText).alphaF(), 0.7);
  }
  // Without this count, a page with no bullet marks at all would pass the loop above.
  EXPECT_EQ(bullets, 2);
}

TEST_F(HelpWindowTest, LinksSelectTopicsByHostOrPathAndOthersOpenOutside) {
  windows.showHelp();
  WrenloftHelpView& view = *windows.help().view();
  platform::RunsText* intro = view.pageTexts().front();
  // The text gets a width and the height that goes with it, so that its lines are laid out and the
  // link has a point to activate.
  intro->resize(600, intro->heightForWidth(600));
  const auto point = intro->pointOfLink(u"https://example.com");
  ASSERT_TRUE(point.has_value());
  EXPECT_TRUE(intro->activateLinkAt(*point));
  EXPECT_EQ(desktop.openedUrls(), std::vector<std::string>{"https://example.com"});
  EXPECT_EQ(view.currentTopic().id, u"first");

  // The name may stand as host or as path, and its case does not matter: "Second" finds the id
  // "second". An unknown name returns false, keeps the current topic and is not handed to the
  // desktop, so the count of opened URLs stays at 1.
  EXPECT_TRUE(view.openLink(u"help:/Second"));
  EXPECT_EQ(view.currentTopic().id, u"second");
  EXPECT_TRUE(view.openLink(u"help:///first/"));
  EXPECT_EQ(view.currentTopic().id, u"first");
  EXPECT_FALSE(view.openLink(u"help://nowhere"));
  EXPECT_EQ(view.currentTopic().id, u"first");
  EXPECT_EQ(desktop.openedUrls().size(), 1u);
}

TEST_F(HelpWindowTest, ResourceWindowsAreOnePerResourceWithAGeneratedTextWhenMissing) {
  windows.showWhatsNew();
  windows.showWhatsNew();
  EXPECT_EQ(windows.resourceWindows().windowCount(), 1u);
  QWidget* whatsNew = windows.resourceWindows().window("WhatsNew");
  ASSERT_NE(whatsNew, nullptr);
  EXPECT_EQ(whatsNew->windowTitle(), QStringLiteral("What's New"));
  windows.showOpenSourceNotices();
  EXPECT_EQ(windows.resourceWindows().windowCount(), 2u);
  whatsNew->close();
  windows.showWhatsNew();
  // Closing only hides a resource window: the same pointer comes back, unlike the help window's,
  // which is deleted.
  EXPECT_EQ(windows.resourceWindows().window("WhatsNew"), whatsNew);

  EXPECT_EQ(windows.resourceWindows().loadText("WhatsNew", u"What's New"),
            u"# What's New\n\nNo what's new file was found in the app bundle.");
  // The byte 0xFF cannot occur in UTF-8, so the file is unreadable as text and must give the same
  // generated text as a missing one. The next file is picked up without a new object, so the text
  // is read again on each call.
  std::ofstream(folder.child("WhatsNew.md")) << "\xff\xfe not UTF-8";
  EXPECT_EQ(windows.resourceWindows().loadText("WhatsNew", u"What's New"),
            u"# What's New\n\nNo what's new file was found in the app bundle.");
  std::ofstream(folder.child("WhatsNew.md")) << "# Fresh";
  EXPECT_EQ(windows.resourceWindows().loadText("WhatsNew", u"What's New"), u"# Fresh");
}

TEST_F(HelpWindowTest, AResourceWindowsTextIsSelectedAndCopiedWithTheKeysAtOnce) {
  std::ofstream(folder.child("WhatsNew.md"))
      << "# What's New\n\n## Preview\n\nFaster **opening** of [long](https://x.example) files.\n";
  QApplication::clipboard()->clear();
  windows.showWhatsNew();
  QWidget* whatsNew = windows.resourceWindows().window("WhatsNew");
  ASSERT_NE(whatsNew, nullptr);
  // Key events and the Edit actions depend on focus, so the window is made active first.
  QApplication::setActiveWindow(whatsNew);
  auto* view = whatsNew->findChild<platform::MarkdownView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(whatsNew->focusWidget(), view) << "the text has the keys without a click";
  EXPECT_EQ(view->accessibleName(), QStringLiteral("What's New"));
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  // The copy holds what is displayed: the first-level title is not part of it, and the marks of
  // the heading, the bold text and the link are gone.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Preview\n\nFaster opening of long files."));
  EXPECT_TRUE(whatsNew->isVisible());

  // The Edit menu's items reach the focused text as well.
  view->clearSelection();
  QApplication::clipboard()->clear();
  // With no selection, copy must leave the clipboard empty; this shows that the text found below
  // comes from selectAll and not from the earlier key presses.
  performStandardEditAction(StandardMenuAction::copy);
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  performStandardEditAction(StandardMenuAction::selectAll);
  performStandardEditAction(StandardMenuAction::copy);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Preview\n\nFaster opening of long files."));
}

// Only a first-level heading that equals the window's title and stands on the first line is
// removed, along with the blank lines after it. Trailing spaces and CRLF do not prevent the match,
// and a text of nothing but the title becomes empty.
TEST(ResourceWindowText, TheTitleIsShownOnceAboveTheText) {
  struct Case {
    std::u16string text, expected;
  };
  const Case cases[] = {
      {u"# What's New\n\n## Preview\n- Faster.", u"## Preview\n- Faster."},
      {u"# What's New  \r\n\r\nBody", u"Body"},
      {u"# What's New", u""},
      {u"# Something Else\n\nBody", u"# Something Else\n\nBody"},
      {u"## What's New\nBody", u"## What's New\nBody"},
      {u"Intro\n# What's New", u"Intro\n# What's New"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkdownResourceWindows::textBelowTitle(c.text, u"What's New"), c.expected)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(HelpWindowTest, ResourceWindowsFollowTheLookAndCloseWithEscapeOrCtrlW) {
  windows.showWhatsNew();
  QWidget* whatsNew = windows.resourceWindows().window("WhatsNew");
  ASSERT_NE(whatsNew, nullptr);
  // Looks the label up again on each call, so the checks do not rely on the same label surviving a
  // change of look.
  const auto heading = [whatsNew] { return whatsNew->findChild<QLabel*>(); };
  ASSERT_NE(heading(), nullptr);
  EXPECT_EQ(heading()->font().pixelSize(), 17) << "a second-level title";
  // The switch is tried in both directions and ends on dark, which the check of the notices window
  // below relies on.
  for (bool dark : {true, false, true}) {
    windows.setDark(dark);
    const QColor paper = whatsNew->palette().color(QPalette::Window);
    EXPECT_EQ(paper.lightness() < 128, dark) << dark;
    EXPECT_GE(testing::contrastRatio(heading()->palette().color(QPalette::WindowText), paper), 7.0) << dark;
  }
  windows.showOpenSourceNotices();
  QWidget* notices = windows.resourceWindows().window("OpenSourceNotices");
  EXPECT_LT(notices->palette().color(QPalette::Window).lightness(), 128) << "a window built later is dark too";

  // The same window is closed twice, once by each key, so it has to be shown and activated again
  // on each pass. Escape works alone; W needs Ctrl.
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_W)}) {
    windows.showWhatsNew();
    QApplication::setActiveWindow(whatsNew);
    ASSERT_TRUE(whatsNew->isVisible());
    QTest::keyClick(whatsNew, Qt::Key(key), key == Qt::Key_W ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_FALSE(whatsNew->isVisible()) << key;
  }
}

}  // namespace
}  // namespace wrenloft
