// The browser pane over a session of fakes, offscreen.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVariantAnimation>
#include <QToolButton>

#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/ui/event_monitor.h"
#include "platform/ui/icons.h"
#include "platform/ui/testing/shown_text.h"
#include "web/browser/qt/web_companion_pane.h"
#include "web/browser/qt/web_pin_sheet.h"
#include "web/browser/qt/web_start_page.h"
#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

// Runs the whole browser pane in an offscreen window over a fake session and checks what it shows
// and what its controls do. Tests act on widgets found by object name, on the session or on
// `chrome()`, call `settle` so the pane catches up, and then compare widgets with session state. A
// page load takes two steps: the blocking fake answers the prepare, then the fake view reports
// that loading finished. Folding also runs an animation, which tests move by hand instead of
// waiting for it.
class BrowserPane : public ::testing::Test, protected testing::SessionFixture {
 protected:
  BrowserPane() {
    testing::browserTestApplication();
    window.resize(420, 700);
    // The window is the parent and owns the pane, so the fixture keeps a plain pointer. A test
    // that deletes the pane early also clears the pointer; Qt takes the child off the window's
    // list, so it is not deleted twice.
    pane = new WebCompanionPane({.session = session,
                                 .queue = &queue,
                                 .dialogs = &dialogs,
                                 .icons = &icons,
                                 .events = &events,
                                 .close = [this] { ++closes; }},
                                &window);
    pane->resize(420, 700);
    window.show();
    // A widget reports `hasFocus` only in the active window, and the focus tests depend on that.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    settle();
  }

  template <class Widget>
  Widget* named(const char* name) const {
    return pane->findChild<Widget*>(name);
  }
  // Visibility is judged relative to the pane, so it can be checked even while the window is
  // hidden. A name that matches no widget gives false, so `EXPECT_FALSE(shown(...))` also passes
  // for a widget that does not exist.
  bool shown(const char* name) const {
    auto* widget = pane->findChild<QWidget*>(name);
    return widget != nullptr && widget->isVisibleTo(pane);
  }
  // Jumps a running fold or unfold to its end, as its last frame would.
  void finishTransition() {
    // Reaching the full duration makes Qt stop the animation and run its finish handling. With no
    // animation running this does nothing, so call `settle` first to let a fold begin.
    QVariantAnimation* transition = pane->controlsTransition();
    if (transition->state() == QAbstractAnimation::Running) transition->setCurrentTime(transition->duration());
  }
  void focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }

  // Initialised before `window`, because a `QWidget` cannot be built without a `QApplication`.
  QApplication& app = testing::browserTestApplication();
  platform::FakeDialogs dialogs;
  const platform::Icons icons;
  platform::EventMonitor events;
  // Declared after the dialogs, icons and event monitor, so it is destroyed before them and takes
  // the pane along while the pointers the pane was given are still valid.
  QWidget window;
  WebCompanionPane* pane = nullptr;
  int closes = 0;
};

TEST_F(BrowserPane, WithNoPageTheStartPageShowsAndPinsOnlyWhenThereAreSome) {
  EXPECT_TRUE(shown("web.startPage"));
  EXPECT_FALSE(shown("web.pageActions"));
  EXPECT_FALSE(named<QToolButton>("web.reload")->isEnabled());
  EXPECT_FALSE(shown("web.startPage.pins")) << "no divider and no \"Pinned Websites\" without pins";
  EXPECT_EQ(named<QLabel>("web.startPage.engine")->text(), "Search with DuckDuckGo");

  // The pin and the engine are changed on the session, not in the pane, so this checks that the
  // start page follows changes made elsewhere.
  session->addPin("Notes", "https://notes.example/");
  session->setSearchEngine(WebSearchEngine::brave);
  settle();
  EXPECT_TRUE(shown("web.startPage.pins"));
  EXPECT_EQ(named<QPushButton>("web.startPage.pinOpen")->accessibleName(), "Notes");
  EXPECT_EQ(named<QToolButton>("web.startPage.pinRemove")->toolTip(), "Remove Notes");
  EXPECT_EQ(named<QLabel>("web.startPage.engine")->text(), "Search with Brave Search");

  named<QToolButton>("web.startPage.pinRemove")->click();
  settle();
  EXPECT_TRUE(session->pins().empty());
  EXPECT_FALSE(shown("web.startPage.pins"));
}

// A page's title is the page's own text: it reaches the pins' labels, tooltips and the options
// menu as written, never as markup ("<img>" loads no local file) or a mnemonic ("Q&A" keeps its "&").
TEST_F(BrowserPane, PageTitlesShowAsWrittenInPinsAndTheOptionsMenu) {
  // One plain title as a control, one with a mnemonic character, one that is pure markup, and one
  // that mixes both.
  const QString titles[] = {"Notes", "Q&A", "<img src=\"file:///etc/hostname\">", "R&D <b>news</b> & more"};
  for (int i = 0; i < 4; ++i) session->addPin(titles[i].toStdString(), "https://pin.example/" + std::to_string(i));
  settle();

  const QList<QLabel*> labels = named<QWidget>("web.startPage.pins")->findChildren<QLabel*>("web.startPage.pin");
  const QList<QToolButton*> removes =
      named<QWidget>("web.startPage.pins")->findChildren<QToolButton*>("web.startPage.pinRemove");
  ASSERT_EQ(labels.size(), 4);
  ASSERT_EQ(removes.size(), 4);
  QMenu* options = named<QToolButton>("web.options")->menu();
  // Gives the menu its opening signal without popping it up, which would need a user to close it.
  emit options->aboutToShow();
  QList<QAction*> entries;
  for (QAction* action : options->actions()) {
    // Pins are told from the other options by their submenu. The count of 4 below therefore also
    // requires that no other option has one.
    if (action->menu() != nullptr) entries.push_back(action);
  }
  ASSERT_EQ(entries.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const QString& title = titles[i];
    EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText) << title.toStdString();
    EXPECT_EQ(labels[i]->text(), title);
    // A tooltip may be read as rich text, so the comparison uses the text a user would see. The
    // accessible name on the next line is compared exactly as stored.
    EXPECT_EQ(platform::testing::shownToolTip(removes[i]->toolTip()), "Remove " + title);
    EXPECT_EQ(removes[i]->accessibleName(), "Remove " + title);
    // In a menu text a single `&` marks the next character as a shortcut, so an unescaped "Q&A"
    // would give a mnemonic here and lose its `&` on screen.
    EXPECT_TRUE(QKeySequence::mnemonic(entries[i]->text()).isEmpty()) << title.toStdString();
    EXPECT_EQ(platform::testing::shownMenuEntry(*options, *entries[i]), title);
  }

  // The open page's title in the page actions, and in the sheet that pins it.
  open("https://page.example/").finishLoading("https://page.example/", titles[3].toStdString());
  settle();
  EXPECT_EQ(named<QLabel>("web.pageTitle")->textFormat(), Qt::PlainText);
  EXPECT_EQ(named<QLabel>("web.pageTitle")->text(), titles[3]);
  pane->preparePinSheet();
  EXPECT_EQ(pane->pinSheet()->nameField()->text(), titles[3]);
}

TEST_F(BrowserPane, TheStartPageSearchesEvenForAnAddressAndIgnoresBlankText) {
  QLineEdit* search = pane->startPage()->searchField();
  focus(search);
  EXPECT_TRUE(session->isEditingWebControls());
  search->setText("   ");
  EXPECT_FALSE(pane->startPage()->searchButton()->isEnabled());
  // Return on blank text still drops the focus and ends the editing state, but asks for no page.
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(search->hasFocus());
  EXPECT_FALSE(session->isEditingWebControls());
  EXPECT_TRUE(blocking->prepares.empty()) << "nothing to search for";

  // The address field would open this text as a site. The start page's field turns it into a
  // query, as the expected address ending in `?q=example.com` shows.
  search->setText("example.com");
  EXPECT_TRUE(pane->startPage()->searchButton()->isEnabled());
  pane->startPage()->searchButton()->click();
  ASSERT_EQ(blocking->prepares.size(), 1u);
  // The load waits for this answer, so the view and its loads can be checked only afterwards.
  blocking->answerPrepare(true);
  ASSERT_FALSE(engine.views.back()->loads.empty());
  EXPECT_EQ(engine.views.back()->loads.back().url, "https://duckduckgo.com/?q=example.com");
}

TEST_F(BrowserPane, TheAddressFieldSubmitsOnReturnAndGivesUpUnsubmittedTyping) {
  QLineEdit* address = pane->addressField();
  focus(address);
  EXPECT_TRUE(session->isEditingWebControls());
  EXPECT_FALSE(pane->chrome().isCollapsed());
  address->setText("example.com");
  QTest::keyClick(address, Qt::Key_Return);
  EXPECT_FALSE(address->hasFocus()) << "submitting drops the focus";
  EXPECT_FALSE(session->isEditingWebControls());
  blocking->answerPrepare(true);
  platform::FakeWebView& view = *engine.views.back();
  // The typed "example.com" gains only a scheme here. The trailing slash in the later check comes
  // from the address that the view reports when it finishes loading.
  EXPECT_EQ(view.loads.back().url, "https://example.com");
  view.finishLoading("https://example.com/", "Example");
  settle();
  EXPECT_EQ(address->text(), "https://example.com/");
  EXPECT_TRUE(shown("web.pageActions"));
  EXPECT_EQ(named<QLabel>("web.pageTitle")->text(), "Example");

  // Typing while a page loads: the field keeps the typing until the focus leaves it.
  focus(address);
  address->setText("half typed");
  // The page moves on while the field has the focus, so the session's address and the field's text
  // differ until the focus leaves.
  view.finishLoading("https://example.com/next", "Next");
  EXPECT_EQ(address->text(), "half typed");
  focus(pane->startPage()->searchField());
  EXPECT_EQ(address->text(), "https://example.com/next");
}

TEST_F(BrowserPane, OpenInDefaultBrowserTakesThePageAddressOrTheNormalisedTyping) {
  EXPECT_FALSE(named<QToolButton>("web.external")->isEnabled());
  pane->addressField()->setText("example.org");
  named<QToolButton>("web.external")->click();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});

  // Text with blanks cannot be made into an address. Nothing is opened, and the session's message
  // asks for a website first.
  pane->addressField()->setText("not an address");
  named<QToolButton>("web.external")->click();
  EXPECT_EQ(session->message(), std::optional<std::string>(WebCompanionSession::kOpenWebsiteFirst));

  open("https://page.example/").finishLoading("https://page.example/", "Page");
  // With a page open its own address wins over whatever stands in the field, so "edited" is
  // ignored.
  pane->addressField()->setText("edited");
  // The refused address is still recorded in `opened`, so the test can check both what was tried
  // and the message that follows.
  defaultBrowserAccepts = false;
  named<QToolButton>("web.external")->click();
  EXPECT_EQ(opened.back(), "https://page.example/");
  EXPECT_EQ(session->message(), std::optional<std::string>(WebCompanionSession::kDefaultBrowserRefused));
  settle();
  EXPECT_TRUE(shown("web.message"));
  named<QToolButton>("web.message.dismiss")->click();
  settle();
  EXPECT_FALSE(session->message().has_value());
  EXPECT_FALSE(shown("web.message"));
}

// The page actions are icon buttons like the bar's, named by their tooltips; the pop-out one shows
// only on a video page and is renamed while the video plays in the player.
TEST_F(BrowserPane, ThePageActionsAreIconButtonsAndThePopOutOneFollowsTheVideo) {
  platform::FakeWebView& view = open("https://page.example/");
  view.finishLoading("https://page.example/", "Page");
  settle();
  const struct {
    const char* name;
    const char* text;
  } actions[] = {{"web.popOut", "Pop Out YouTube Video"}, {"web.pin", "Pin This Page"}, {"web.home", "Browser Start Page"}};
  for (const auto& row : actions) {
    auto* button = named<QToolButton>(row.name);
    ASSERT_NE(button, nullptr) << row.name;
    EXPECT_EQ(button->size(), QSize(28, 28)) << row.name;
    EXPECT_TRUE(button->autoRaise()) << row.name;
    EXPECT_FALSE(button->icon().isNull()) << row.name;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << row.name;
    EXPECT_EQ(button->toolTip(), row.text);
    EXPECT_EQ(button->accessibleName(), row.text);
  }
  EXPECT_FALSE(shown("web.popOut")) << "not a video page";

  view.finishLoading("https://www.youtube.com/watch?v=dQw4w9WgXcQ", "Video");
  settle();
  EXPECT_TRUE(shown("web.popOut"));
  named<QToolButton>("web.popOut")->click();
  // Supplies the result of the script that the click ran in the page; the popped-out state is
  // checked only after it.
  view.answerScript(12.0);
  settle();
  ASSERT_TRUE(session->isVideoPoppedOut());
  EXPECT_EQ(named<QToolButton>("web.popOut")->toolTip(), "Show Floating Video");
  EXPECT_EQ(named<QToolButton>("web.popOut")->accessibleName(), "Show Floating Video");
}

TEST_F(BrowserPane, ThePinSheetAddsOnlyWebAddresses) {
  pane->preparePinSheet();
  WebPinSheet* sheet = pane->pinSheet();
  ASSERT_NE(sheet, nullptr);
  // Preparing the sheet already counts as editing the web controls, and that lasts until the sheet
  // closes.
  EXPECT_TRUE(session->isEditingWebControls());
  EXPECT_EQ(sheet->nameField()->text(), "");
  const struct {
    const char* address;
    // Empty text, a scheme other than a web one and text with a blank are refused; a bare host is
    // accepted without a scheme.
    bool accepted;
  } cases[] = {{"", false}, {"ftp://x", false}, {"a b", false}, {"example.com", true}, {"http://x.example/a", true}};
  // One sheet serves all the rows, so the button has to turn off and on again with each change of
  // the text.
  for (const auto& row : cases) {
    sheet->addressField()->setText(row.address);
    EXPECT_EQ(sheet->addButton()->isEnabled(), row.accepted) << row.address;
  }
  sheet->addressField()->setText("a b");
  QTest::keyClick(sheet->addressField(), Qt::Key_Return);
  EXPECT_TRUE(session->pins().empty()) << "Return does nothing while Add Pin is off";
  sheet->nameField()->setText("Example");
  sheet->addressField()->setText("example.com");
  sheet->addButton()->click();
  ASSERT_EQ(session->pins().size(), 1u);
  EXPECT_EQ(session->pins()[0].title, "Example");
  EXPECT_FALSE(session->isEditingWebControls()) << "the sheet closed";

  // With a page open the sheet takes its title and address.
  open("https://page.example/").finishLoading("https://page.example/", "Page");
  // The sheet is asked for again from the pane below, because `sheet` points to the one that has
  // closed.
  pane->preparePinSheet();
  EXPECT_EQ(pane->pinSheet()->nameField()->text(), "Page");
  EXPECT_EQ(pane->pinSheet()->addressField()->text(), "https://page.example/");
}

TEST_F(BrowserPane, TheHandleNamesThePageHostOrBrowserControls) {
  const struct {
    const char* address;
    const char* shown;
  } cases[] = {{"", "Browser Controls"}, {"https://www.example.com/a", "www.example.com"}};
  for (const auto& row : cases) {
    // The row with an empty address opens nothing, so its handle is checked on the start page,
    // where there is no host to show.
    if (*row.address) open(row.address).finishLoading(row.address);
    // Goes straight to the chrome controller with 30 points down, enough for one fold, without a
    // wheel event.
    pane->chrome().applyScroll(-30, 0, 1);
    // The order matters: `settle` lets the pane start its animation and `finishTransition` then
    // ends it. The other way round there would be nothing to finish.
    settle();
    finishTransition();
    EXPECT_TRUE(shown("web.showControls")) << row.address;
    EXPECT_FALSE(shown("web.controls"));
    EXPECT_EQ(named<QPushButton>("web.showControls")->text(), row.shown);
    named<QPushButton>("web.showControls")->click();
    settle();
    finishTransition();
    EXPECT_FALSE(shown("web.showControls"));
  }
  // A new message or a page starting to load brings collapsed controls back.
  pane->chrome().applyScroll(-30, 0, 5);
  session->setMessage("Something");
  EXPECT_FALSE(pane->chrome().isCollapsed());
  pane->chrome().applyScroll(-30, 0, 9);
  // The view is the one opened by the last row above; a load starting in it unfolds the controls
  // without any scrolling.
  engine.views.back()->setLoading(true);
  EXPECT_FALSE(pane->chrome().isCollapsed());
}

TEST_F(BrowserPane, TheControlsSlideAndFadeIntoTheHandleAndBack) {
  open("https://www.example.com/a").finishLoading("https://www.example.com/a");
  settle();
  QApplication::processEvents();
  QWidget* controls = named<QWidget>("web.controls");
  // The controls slide inside this parent, which shrinks around them. The test therefore reads the
  // position from `controls` and the height from `row`.
  QWidget* row = controls->parentWidget();
  // Measured before any folding, as the reference for both the half-way height and the restored
  // one.
  const int fullHeight = row->sizeHint().height();
  ASSERT_GT(fullHeight, 0);
  QVariantAnimation* transition = pane->controlsTransition();
  EXPECT_EQ(transition->state(), QAbstractAnimation::Stopped);

  pane->chrome().applyScroll(-30, 0, 1);
  settle();
  ASSERT_EQ(transition->state(), QAbstractAnimation::Running) << "folding is animated";
  EXPECT_EQ(transition->duration(), 160);
  EXPECT_TRUE(shown("web.controls")) << "the controls leave during the animation, not at its start";

  // Half-way the controls are part-way out of the top edge and half faded, and both show.
  transition->setCurrentTime(80);
  QApplication::processEvents();
  EXPECT_TRUE(shown("web.controls"));
  EXPECT_TRUE(shown("web.showControls"));
  EXPECT_LT(controls->y(), 0);
  EXPECT_GT(row->sizeHint().height(), 0);
  EXPECT_LT(row->sizeHint().height(), fullHeight);

  finishTransition();
  QApplication::processEvents();
  EXPECT_FALSE(shown("web.controls"));
  EXPECT_TRUE(shown("web.showControls"));

  // Unfolding slides them back in, whole and in place at the end.
  named<QPushButton>("web.showControls")->click();
  settle();
  ASSERT_EQ(transition->state(), QAbstractAnimation::Running);
  finishTransition();
  QApplication::processEvents();
  EXPECT_TRUE(shown("web.controls"));
  EXPECT_FALSE(shown("web.showControls"));
  EXPECT_EQ(controls->y(), 0);
  EXPECT_EQ(row->sizeHint().height(), fullHeight);

  // Turned back half-way, the controls return from where they were.
  pane->chrome().applyScroll(-30, 0, 5);
  settle();
  transition->setCurrentTime(80);
  pane->chrome().showControls();
  settle();
  ASSERT_EQ(transition->state(), QAbstractAnimation::Running);
  // The reversed run has to start from the value reached at 80 ms, strictly between 0 and 1. A
  // start at either end would make the controls jump.
  EXPECT_GT(transition->startValue().toDouble(), 0.0);
  EXPECT_LT(transition->startValue().toDouble(), 1.0);
  finishTransition();
  EXPECT_TRUE(shown("web.controls"));
  EXPECT_FALSE(shown("web.showControls"));
}

TEST_F(BrowserPane, AHiddenPaneSwitchesItsControlsAtOnce) {
  // With the window hidden there is nothing to animate for, so the fold has to reach its end state
  // without `finishTransition`.
  window.hide();
  pane->chrome().applyScroll(-30, 0, 1);
  settle();
  EXPECT_EQ(pane->controlsTransition()->state(), QAbstractAnimation::Stopped);
  EXPECT_FALSE(shown("web.controls"));
  EXPECT_TRUE(shown("web.showControls"));
}

TEST_F(BrowserPane, ClearingCoversThePaneWithWhatIsBeingCleared) {
  open("https://page.example/").finishLoading("https://page.example/", "Page");
  session->clearWebsiteData();
  queue.runUntilIdle();
  EXPECT_TRUE(shown("web.clearing"));
  EXPECT_FALSE(named<QWidget>("web.controls")->isEnabled());
  // Takes the first label inside the cover. The pointer is used again for the history clear, so
  // the same label has to change its text.
  QLabel* label = named<QWidget>("web.clearing")->findChild<QLabel*>();
  EXPECT_EQ(label->text(), "Clearing website data\u2026");
  // The website data clear stays open until the profile answers, which is what keeps the cover up
  // for the checks above.
  profile->pendingClear(true);
  queue.runUntilIdle();
  EXPECT_FALSE(shown("web.clearing"));
  EXPECT_TRUE(named<QWidget>("web.controls")->isEnabled());

  session->clearHistory(WebHistoryPeriod::hour, 0);
  queue.runUntilIdle();
  EXPECT_EQ(label->text(), "Clearing history\u2026");
  EXPECT_TRUE(shown("web.clearing"));
  // The history clear needs no answer from the profile: one run of `queue` shows the cover, and
  // `settle` carries the work to its end.
  settle();
  EXPECT_FALSE(shown("web.clearing"));
}

TEST_F(BrowserPane, ClosingRunsTheCloseActionOnALaterTurnAndLeavingSuspendsTheBrowser) {
  named<QToolButton>("web.close")->click();
  // The click only schedules the close action, so it does not run inside the button's own signal,
  // where deleting the pane would pull the button from under its caller.
  EXPECT_EQ(closes, 0);
  QApplication::processEvents();
  EXPECT_EQ(closes, 1);

  platform::FakeWebView& view = open("https://page.example/");
  focus(pane->addressField());
  EXPECT_TRUE(session->isEditingWebControls());
  // Taken as a baseline, so that the check below counts only the pause caused by deleting the
  // pane.
  const int pauses = view.pauses;
  delete pane;
  pane = nullptr;
  EXPECT_FALSE(session->isEditingWebControls());
  EXPECT_EQ(view.pauses, pauses + 1) << "suspended";
}

TEST_F(BrowserPane, TheOptionsAndHomeDialogsRunTheirCommands) {
  open("https://page.example/").finishLoading("https://page.example/", "Page");
  // Each answer is set before its dialog is asked. Cancel has to leave the web view in place,
  // while the second answer has to remove it.
  dialogs.chooseButton("Cancel");
  pane->confirmReturnHome();
  EXPECT_NE(session->webView(), nullptr);
  dialogs.chooseButton("Return to Start Page");
  pane->confirmReturnHome();
  EXPECT_EQ(session->webView(), nullptr);
  EXPECT_EQ(dialogs.alerts().back().message, "Return to Wrenloft Browser\u2019s start page?");
  settle();
  EXPECT_TRUE(shown("web.startPage"));

  dialogs.chooseButton("Clear Website Data");
  pane->confirmClearWebsiteData();
  // The confirmed clear is not answered here, so the session is still clearing when this is
  // checked.
  EXPECT_TRUE(session->isClearingData());
  EXPECT_EQ(dialogs.alerts().back().message, "Clear Wrenloft Browser\u2019s website data?");
}

TEST_F(BrowserPane, ThePaneKeepsItsSessionWhileItIsShownAndTakesTheSurfaceLook) {
  platform::FakeWebView& view = open("https://page.example/");
  view.finishLoading("https://page.example/", "Page");
  // A weak pointer watches the session without keeping it alive, so `expired` tells whether the
  // pane still holds it.
  std::weak_ptr<WebCompanionSession> watched = session;
  session.reset();  // the application lets go of the browser while the pane still shows it
  ASSERT_FALSE(watched.expired());
  queue.runUntilIdle();
  // The reload goes through the pane's own share of the session, the fixture having given up its
  // own.
  named<QToolButton>("web.reload")->click();
  EXPECT_EQ(view.reloads, 1);

  // Called through the base type, as a caller that knows only the appearance interface would, and
  // twice with the same value, since a repeat has to be accepted too.
  DarkAppearancePane& look = *pane;
  look.setDarkAppearance(true);
  look.setDarkAppearance(true);
  delete pane;
  pane = nullptr;
  EXPECT_TRUE(watched.expired()) << "the pane was the last to hold it";
}

}  // namespace
}  // namespace wrenloft
