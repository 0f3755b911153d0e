/*
 * Exercises how the session decides what may load and what the user is told when something may
 * not. A load passes an address check, then the engine's availability, then the blocking
 * coordinator, and reaches a view after the coordinator says yes; the tests answer that
 * coordinator by hand to stop between the steps. Later tests feed engine callbacks straight into
 * the session, for the main page as well as for popups, and compare the returned policy and the
 * session's message. The message persists between calls, so tests clear it before checking that a
 * step sets it or leaves it alone.
 */
#include <gtest/gtest.h>

#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

using platform::WebNavigationAction;
using platform::WebNavigationType;
using platform::WebPolicy;
using testing::SessionFixture;

class SessionNavigationTest : public ::testing::Test, public SessionFixture {};

TEST_F(SessionNavigationTest, PagesLoadOnlyAfterTheFiltersAreReady) {
  // Both refusals come from the address itself, so the coordinator is not asked and `prepares`
  // stays empty.
  session->submitAddressOrSearch("~/notes.md");
  EXPECT_EQ(session->message(), WebCompanionSession::kNotSearchOrAddress);
  session->navigate("file:///etc/hosts");
  EXPECT_EQ(session->message(), WebCompanionSession::kNotWebAddress);
  EXPECT_TRUE(blocking->prepares.empty());

  session->navigate("https://first.example");
  EXPECT_FALSE(session->message());
  session->submitAddressOrSearch("second.example");
  EXPECT_TRUE(engine.views.empty());  // nothing loads while the coordinator has not answered
  // Prepares are answered oldest first. This yes belongs to first.example, which second.example
  // has replaced, so it must not create a view.
  blocking->answerPrepare(true);      // the first request is stale now
  EXPECT_TRUE(engine.views.empty());
  blocking->answerPrepare(true);
  ASSERT_EQ(engine.views.size(), 1u);
  ASSERT_EQ(engine.views[0]->loads.size(), 1u);
  EXPECT_EQ(engine.views[0]->loads[0].url, "https://second.example");
  EXPECT_EQ(engine.views[0]->loads[0].timeoutSeconds, 60);
  // The view has to be registered with the coordinator, or the filters would not cover its page.
  EXPECT_EQ(blocking->registered, std::vector<platform::WebView*>{engine.views[0]});
  EXPECT_FALSE(engine.views[0]->configuration().javaScriptCanOpenWindowsAutomatically);

  session->navigate("https://third.example");  // reuses the view
  blocking->statusText = "Filters couldn't be prepared.";
  // A refusal leaves the open page in place: the view stays and its load count remains 1, while
  // the coordinator's status text becomes the message.
  blocking->answerPrepare(false);
  EXPECT_EQ(engine.views.size(), 1u);
  EXPECT_EQ(engine.views[0]->loads.size(), 1u);
  EXPECT_EQ(session->message(), "Filters couldn't be prepared.");
}

// Unlike a refusal with a page already open, this one comes before a first view exists, so the
// session must remain without one and still give the coordinator's reason.
TEST_F(SessionNavigationTest, ARefusalOnTheStartPageMakesNoView) {
  session->navigate("https://example.com");
  blocking->answerPrepare(false);
  EXPECT_TRUE(engine.views.empty());
  EXPECT_EQ(session->webView(), nullptr);
  EXPECT_EQ(session->message(), blocking->statusText);
}

// An engine that cannot start may end the process when it tries, so nothing starts it: every way
// into the engine says why instead, and an address the browser refuses anyway keeps its own text.
TEST_F(SessionNavigationTest, AnEngineThatCannotStartIsNeverStartedAndSaysWhy) {
  // The failure is set before the first load, while no profile exists yet; otherwise the null
  // check on `profile` would prove nothing.
  const std::string why = "The web engine cannot start here.";
  engine.failure = why;
  // The address check runs before the engine check, so a file address gets its own text and not
  // `why`.
  session->navigate("file:///etc/hosts");
  EXPECT_EQ(session->message(), WebCompanionSession::kNotWebAddress);
  const std::function<void()> ways[] = {
      [&] { session->submitAddressOrSearch("example.com"); },
      [&] { session->navigate("https://example.com"); },
      [&] { session->clearWebsiteData(); },
      [&] { session->applyBlockingAndReload(false); },
  };
  for (const auto& way : ways) {
    // Clearing the message first makes each way set `why` anew instead of passing on the text left
    // by the one before.
    session->setMessage(std::nullopt);
    way();
    EXPECT_EQ(session->message(), why);
  }
  EXPECT_EQ(profile, nullptr) << "the profile starts the engine";
  EXPECT_TRUE(engine.views.empty());
  // The session gives up before asking the coordinator, so no prepare or apply is left waiting for
  // an answer.
  EXPECT_TRUE(blocking->prepares.empty());
  EXPECT_TRUE(blocking->applies.empty());
  EXPECT_FALSE(session->isClearingData());
  EXPECT_EQ(session->dataClearingNotice(), why) << "the settings say why nothing was cleared";

  // The failure is looked up again on the next load, so the same session recovers once the engine
  // can start.
  engine.failure.reset();
  open("https://example.com").finishLoading("https://example.com/", "Example");
  EXPECT_EQ(session->title(), "Example");
  EXPECT_FALSE(session->message());
}

// Follows one view through title, address and visit changes. Five address events give three
// visits: the first finished load, the first change to #part, and the finished load of #part. The
// repeated `setUrl` adds nothing because the address is unchanged, and the mailto address is not
// recorded.
TEST_F(SessionNavigationTest, TheViewIsMirroredAndVisitsRecorded) {
  auto& view = open("https://example.com");
  view.finishLoading("https://example.com/");
  EXPECT_EQ(session->title(), "Wrenloft Browser");  // no title
  EXPECT_EQ(session->address(), "https://example.com/");
  EXPECT_EQ(session->progress(), 1);
  // An empty title is a title and is shown as it is; the browser's name stands in only when the
  // page has none.
  view.setTitle("");
  EXPECT_EQ(session->title(), "");
  view.setUrl("https://example.com/#part");  // same-document change on a finished page
  view.setUrl("https://example.com/#part");
  view.finishLoading("https://example.com/#part");  // loaded again after a commit: a new visit
  view.finishLoading("mailto:a@example.com");
  std::vector<std::string> recorded;
  for (const auto& visit : session->history().visits()) recorded.push_back(visit.address);
  EXPECT_EQ(recorded, (std::vector<std::string>{"https://example.com/", "https://example.com/#part",
                                                "https://example.com/#part"}));
}

// The same address can get a different answer by target. about:blank is refused with a message in
// the main frame but allowed in a subframe, and a file address in a subframe is cancelled without
// a message. A refused link that asks for a new window does tell the user, although its target is
// not the main frame.
TEST_F(SessionNavigationTest, NavigationDecisions) {
  auto& view = open("https://example.com");
  struct Case {
    const char* url;
    bool mainFrame, hasTargetFrame;
    WebPolicy policy;
    const char* message;
  };
  const Case cases[] = {
      {"https://other.example", true, true, WebPolicy::allow, nullptr},
      {"about:blank", true, true, WebPolicy::cancel, WebCompanionSession::kLinkRefused},
      {"about:blank", false, true, WebPolicy::allow, nullptr},
      {"about:srcdoc", false, true, WebPolicy::allow, nullptr},
      {"file:///etc/hosts", false, true, WebPolicy::cancel, nullptr},
      {"myapp://open", false, false, WebPolicy::cancel, WebCompanionSession::kLinkRefused},  // a new window
  };
  for (const Case& c : cases) {
    session->setMessage(std::nullopt);
    WebNavigationAction action;
    action.url = c.url;
    action.targetIsMainFrame = c.mainFrame;
    action.hasTargetFrame = c.hasTargetFrame;
    EXPECT_EQ(session->decidePolicyForNavigationAction(view, action), c.policy) << c.url;
    EXPECT_EQ(session->message(), c.message ? std::optional<std::string>(c.message) : std::nullopt) << c.url;
  }
  // The address is the one allowed in the first row, so the refusal here can come only from the
  // running filter change.
  blocking->applying = true;
  EXPECT_EQ(session->decidePolicyForNavigationAction(view, {.url = "https://other.example"}), WebPolicy::cancel);
}

TEST_F(SessionNavigationTest, FailuresAndRefusedFeaturesShowTheirTexts) {
  auto& view = open("https://example.com");
  // A cancelled load, -999, is the normal result of stopping or replacing a load and must not look
  // like an error.
  session->didFailNavigation(view, {"NSURLErrorDomain", -999, "cancelled"});
  EXPECT_FALSE(session->message());
  session->downloadRequested(view);
  // Turning a page load into a download interrupts the frame load, so 102 follows the refusal and
  // must not overwrite its text.
  session->didFailNavigation(view, {"WebKitErrorDomain", 102, "Frame load interrupted"});
  EXPECT_EQ(session->message(), WebCompanionSession::kDownloadsRefused);
  session->setMessage(std::nullopt);
  // An ordinary failure places the engine's own description in the middle of the session's
  // sentence, full stop included.
  session->didFailNavigation(view, {"NSURLErrorDomain", -1003, "The host was not found."});
  EXPECT_EQ(session->message(), "This page could not load: The host was not found. You can try opening it in your "
                                "default browser.");
  session->webContentProcessDidTerminate(view);
  EXPECT_EQ(session->message(), WebCompanionSession::kPageStoppedResponding);
  session->runOpenPanel(view);
  EXPECT_EQ(session->message(), WebCompanionSession::kUploadsRefused);
  // False denies the camera; the page gets no permission and the user sees why.
  EXPECT_FALSE(session->requestMediaCapturePermission(view, platform::WebMediaCaptureType::camera));
  EXPECT_EQ(session->message(), WebCompanionSession::kCaptureRefused);
}

// While filters apply, these commands are dropped and not queued: after `applying` ends, the
// counts are 1 and 1, from the second calls alone.
TEST_F(SessionNavigationTest, BackForwardAndReloadWaitWhileFiltersApply) {
  auto& view = open("https://example.com");
  blocking->applying = true;
  session->goBack();
  session->goForward();
  session->reloadOrStop();
  // Counts cannot be negative, so a sum of 0 shows that none of the four commands reached the
  // view.
  EXPECT_EQ(view.backs + view.forwards + view.reloads + view.stops, 0);
  blocking->applying = false;
  session->goBack();
  session->reloadOrStop();
  EXPECT_EQ(view.backs, 1);
  EXPECT_EQ(view.reloads, 1);
}

// The limit counts open popups, not popups ever opened: three fit, a fourth is refused, and
// closing one makes room again.
TEST_F(SessionNavigationTest, PopupsOpenUpToThreeAndLeaveWhenClosed) {
  auto& main = open("https://example.com");
  WebCompanionPopup* first = openPopup(main, "about:blank");
  ASSERT_NE(first, nullptr);
  auto* window = engine.windows.back();
  EXPECT_EQ(window->destinationText, "Opening website\u2026");
  EXPECT_EQ(window->title, "Website \u2014 Wrenloft Browser");
  EXPECT_TRUE(window->isKey);
  // The window follows its page's address: the full address becomes the destination and the host
  // alone goes into the title.
  engine.views.back()->setUrl("https://login.example/start");
  EXPECT_EQ(window->destinationText, "https://login.example/start");
  EXPECT_EQ(window->title, "login.example \u2014 Wrenloft Browser");

  ASSERT_NE(openPopup(main, "https://login.example"), nullptr);
  ASSERT_NE(openPopup(main, "https://login.example"), nullptr);
  EXPECT_EQ(openPopup(main, "https://login.example"), nullptr);  // a fourth
  EXPECT_EQ(session->message(), WebCompanionSession::kPopupBlocked);
  // One main view and three popups make 4; the refused popup was never registered.
  EXPECT_EQ(blocking->registered.size(), 4u);

  session->webViewDidClose(first->webView());  // a page script closed it
  EXPECT_EQ(session->popups().size(), 2u);
  // A closed popup must also leave the coordinator's list, which drops from 4 to 3.
  EXPECT_EQ(blocking->registered.size(), 3u);
  session->webViewDidClose(main);  // the main page's window is not closed
  EXPECT_NE(session->webView(), nullptr);
  EXPECT_NE(openPopup(main, "https://login.example"), nullptr);
  queue.runUntilIdle();
}

// Checks popups at two moments: when the page asks for one, and when the popup's first navigation
// reveals what kind of request it carries. It then covers failures inside a popup and handing its
// page to the default browser.
TEST_F(SessionNavigationTest, PopupsRefusedByKindTargetOrApplying) {
  auto& main = open("https://example.com");
  EXPECT_EQ(openPopup(main, "file:///etc/hosts"), nullptr);
  EXPECT_EQ(openPopup(main, "https://a.example", WebNavigationType::formSubmitted), nullptr);
  blocking->applying = true;
  EXPECT_EQ(openPopup(main, "https://a.example"), nullptr);
  blocking->applying = false;

  // The engine names a popup's request kind only with its first navigation.
  WebCompanionPopup* popup = openPopup(main, "https://a.example");
  ASSERT_NE(popup, nullptr);
  session->setMessage(std::nullopt);
  // The popup was opened as a plain link to a.example, but its first navigation is a form
  // submission, so it is refused after the fact and the popup goes away.
  EXPECT_EQ(session->decidePolicyForNavigationAction(popup->webView(),
                                                     {.url = "https://a.example", .type = WebNavigationType::formSubmitted}),
            WebPolicy::cancel);
  EXPECT_EQ(session->message(), WebCompanionSession::kPopupBlocked);
  // The list is checked after the queue has run, so the removal may wait until the policy answer
  // has been returned.
  queue.runUntilIdle();
  EXPECT_TRUE(session->popups().empty());

  // A blank popup the page fills with its sign-in form sends that form: it stays open.
  WebCompanionPopup* filled = openPopup(main, "about:blank");
  ASSERT_NE(filled, nullptr);
  session->setMessage(std::nullopt);
  // The same request kind is allowed here because this popup started at about:blank and not at the
  // address the form goes to.
  EXPECT_EQ(session->decidePolicyForNavigationAction(
                filled->webView(), {.url = "https://a.example/session", .type = WebNavigationType::formSubmitted}),
            WebPolicy::allow);
  EXPECT_FALSE(session->message());
  queue.runUntilIdle();
  EXPECT_EQ(session->popups().size(), 1u);
  filled->window().close();
  queue.runUntilIdle();

  WebCompanionPopup* login = openPopup(main, "about:blank");
  // A popup may load about:blank, which the main page's main frame may not.
  EXPECT_EQ(session->decidePolicyForNavigationAction(login->webView(), {.url = "about:blank"}), WebPolicy::allow);
  session->setMessage(std::nullopt);
  // The failure belongs to the popup, so it shows in the popup's window and leaves the session's
  // message empty.
  session->didFailNavigation(login->webView(), {"NSURLErrorDomain", -1004, "refused"});
  EXPECT_EQ(login->window().destination(), WebCompanionPopup::kCouldNotLoad);
  EXPECT_FALSE(session->message());

  login->openExternally();  // still at about:blank
  EXPECT_EQ(session->message(), WebCompanionPopup::kOpenFirst);
  engine.views.back()->setUrl("https://a.example/login");
  // The address is handed over first, so it appears in `opened` even though the browser declines;
  // the popup then stays open so its page is not lost.
  defaultBrowserAccepts = false;
  login->openExternally();
  EXPECT_EQ(opened, std::vector<std::string>{"https://a.example/login"});
  EXPECT_EQ(session->message(), WebCompanionPopup::kDefaultBrowserRefused);
  EXPECT_EQ(session->popups().size(), 1u);
}

}  // namespace
}  // namespace wrenloft
