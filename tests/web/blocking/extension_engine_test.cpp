/*
 * Tests how the full blocking engine waits, presents tabs and loads its extension, with scripted
 * doubles in place of a web engine. The first tests cover the single-outcome completion behind
 * those waits and the readiness script's text. The host tests open, close and focus fake views and
 * compare the messages recorded by an extension context. The runtime tests drive a load through
 * its three waits in order: background content, options page, script evaluation. Nothing proceeds
 * by itself: a test calls the callback a double has kept, or advances the manual queue's clock,
 * and then drains the queue.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "blocking_test_view.h"
#include "platform/core/executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/web/testing/fake_web_engine.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/blocking_completion.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/extension_host.h"
#include "web/blocking/native_runtime.h"
#include "web/script_syntax_check.h"

namespace wrenloft {
namespace {

using Completion = WebBlockingCompletion<bool>;

// The completion is taken by value so that the coroutine's frame keeps it alive while suspended.
// `start` receives the callback that may finish the wait.
platform::Task<bool> waitOn(std::shared_ptr<Completion> completion, std::function<void(Completion::Callback)> start) {
  auto waiting = completion->wait(std::move(start));
  co_return co_await std::move(waiting);
}

// Folds a value and an error into one string, so the tables can state any outcome in a single
// column. The handle has to be done before this is called.
std::string failureOf(const platform::TaskHandle<bool>& handle) {
  try {
    return handle.result() ? "true" : "false";
  } catch (const platform::Error& error) {
    return error.description();
  }
}

TEST(BlockingCompletion, TheFirstOutcomeWinsWhateverFinishesIt) {
  platform::ManualQueue queue;
  platform::MainExecutor main(queue);
  const std::string timedOut = "Filter preparation timed out. Previous filters were kept.";
  const std::string cancelled = "The operation was cancelled.";
  struct Case {
    const char* name;
    platform::Seconds timeout;
    // Gets the completion, the callback handed to `start` and the waiting task's handle, which
    // together with the queue's clock are the ways a wait can end here.
    std::function<void(Completion&, Completion::Callback&, platform::TaskHandle<bool>&)> act;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"callback, then a second finish", 12,
       [](Completion& c, Completion::Callback& callback, auto&) {
         callback(true);
         c.finish(false);
       },
       "true"},
      {"time-out of the background wait", 12, [&](Completion&, Completion::Callback&, auto&) { queue.advance(12); },
       timedOut},
      {"no time-out a moment early", 75,
       [&](Completion&, Completion::Callback& callback, auto&) {
         // The clock stops 0.1 s short of the 75 s limit, so the callback still decides the
         // outcome.
         queue.advance(74.9);
         callback(false);
       },
       "false"},
      {"time-out of the evaluation, then a late callback", 75,
       [&](Completion&, Completion::Callback& callback, auto&) {
         queue.advance(75);
         callback(true);
       },
       timedOut},
      {"the waiting task cancelled", 12, [](Completion&, Completion::Callback&, auto& handle) { handle.cancel(); },
       cancelled},
      {"an explicit cancellation (an unload)", 12,
       [](Completion& c, Completion::Callback&, auto&) {
         c.finish(std::make_exception_ptr(platform::CancellationError()));
       },
       cancelled},
  };
  for (const Case& c : cases) {
    auto completion = Completion::make(queue, c.timeout);
    Completion::Callback callback;
    auto handle = platform::spawn(main, waitOn(completion, [&](Completion::Callback given) { callback = given; }));
    // Lets the task reach its wait, which is when `start` stores the callback. Draining does not
    // advance the clock, otherwise the time-out would win before `act` runs.
    queue.runUntilIdle();
    ASSERT_TRUE(callback) << c.name;
    c.act(*completion, callback, handle);
    queue.runUntilIdle();
    ASSERT_TRUE(handle.isDone()) << c.name;
    EXPECT_EQ(failureOf(handle), c.outcome) << c.name;
    queue.advance(100);  // a timer left behind would change nothing
  }

  // Finished before anybody waits: the outcome at once, no start, no timer.
  auto early = Completion::make(queue, 12);
  early->finish(true);
  bool started = false;
  auto handle = platform::spawn(main, waitOn(early, [&](Completion::Callback) { started = true; }));
  queue.runUntilIdle();
  EXPECT_TRUE(handle.result());
  EXPECT_FALSE(started);
  // A pending entry here would mean that wait() had armed its timer although the outcome was
  // already known.
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(ReadinessScript, ParsesAsAnAsyncBodyAndRefusesAnExceptionThatIsNoDomain) {
  // The first exception is untidy on purpose: blanks are trimmed, letters lowered and the final
  // dot dropped, so " News.Example. " appears in the script as "news.example".
  const std::string script = makeReadinessScript(true, {" News.Example. ", "shop.example"}, kReadinessStepTimeoutSeconds);
  // The script is a function body rather than a whole program, so it is wrapped in an async
  // function before its syntax is checked.
  EXPECT_EQ(checkScriptSyntax("(async function(){\n" + script + "\n})"), ScriptSyntax::valid);
  EXPECT_NE(script.find(R"(const hosts = ["news.example","shop.example"];)"), std::string::npos);
  // The step limit appears twice in the script, as 60 seconds in the message and as 60000
  // milliseconds for the timer, and the two have to agree.
  EXPECT_NE(script.find("'timed out after 60 seconds')), 60000)"), std::string::npos);
  EXPECT_NE(script.find("const level = 3;"), std::string::npos);
  EXPECT_NE(makeReadinessScript(true, {}, 60).find("const hosts = [];"), std::string::npos);
  try {
    // One bad entry refuses the whole script, even though a valid one stands before it.
    makeReadinessScript(true, {"news.example", "bad host"}, 60);
    ADD_FAILURE() << "accepted an exception that is no domain";
  } catch (const WebBlockingLegacy::Failure& failure) {
    EXPECT_EQ(failure.description(), "Invalid blocked or excepted domain: bad host");
  }
}

using View = testing::TestBlockingWebView;

// A host on the scripted engine with one context loaded into its controller; the application is
// active while `active` is true.
struct HostFixture {
  // Member order matters in this fixture: making the host registers a controller with `support`,
  // and loadContext() then needs that controller to exist. Destruction runs the other way, so the
  // host goes before the support and data store it refers to.
  platform::ScriptedWebExtensionSupport support;
  platform::FakeWebProfile dataStore;
  bool active = true;
  std::shared_ptr<WebBlockingExtensionHost> host =
      WebBlockingExtensionHost::make({support, [this] { return active; }}, dataStore);
  std::shared_ptr<platform::RecordingExtensionContext> context = loadContext();

  std::shared_ptr<platform::RecordingExtensionContext> loadContext() {
    auto loaded = std::make_shared<platform::RecordingExtensionContext>();
    controller().contexts.push_back(loaded);
    return loaded;
  }
  platform::ScriptedExtensionController& controller() { return *support.controllers.front(); }
  // Looks the tab up in the host's current table, so an index shifts when an earlier tab closes.
  std::shared_ptr<platform::WebExtensionTab> tab(std::size_t index) { return host->tabs(*context).at(index); }
};

TEST(BlockingExtensionHost, ItsControllerIsNonPersistentOnTheGivenDataStore) {
  HostFixture f;
  ASSERT_NE(f.host, nullptr);
  ASSERT_EQ(f.support.controllers.size(), 1u);
  const platform::WebExtensionControllerConfiguration& made = f.controller().configuration();
  EXPECT_FALSE(made.persistent);
  EXPECT_EQ(made.defaultWebsiteDataStore, &f.dataStore);
  EXPECT_EQ(made.webViewConfiguration.profile, &f.dataStore);
  EXPECT_EQ(f.controller().delegate, f.host.get());

  // A throwaway host makes a data store of its own.
  auto throwaway = WebBlockingExtensionHost::makeThrowaway({f.support, [] { return true; }});
  ASSERT_NE(throwaway, nullptr);
  // Exactly one store after two hosts shows that the first used the store it was given and created
  // none.
  ASSERT_EQ(f.support.dataStores.size(), 1u);
  ASSERT_EQ(f.support.controllers.size(), 2u);
  EXPECT_EQ(f.support.controllers[1]->configuration().defaultWebsiteDataStore, f.support.dataStores[0]);
  EXPECT_EQ(f.support.controllers[1]->configuration().webViewConfiguration.profile, f.support.dataStores[0]);
}

TEST(BlockingExtensionHost, TheWindowOpensWithTheFirstTabAndClosesWithTheLast) {
  HostFixture f;
  auto first = std::make_shared<View>();
  auto second = std::make_shared<View>();
  // Set before opening, because the fake view announces nothing when this flag changes.
  first->inKeyWindow = true;
  EXPECT_TRUE(f.controller().delegate->openWindows(*f.context).empty());

  f.host->openTab(first);
  f.host->openTab(first);
  f.host->openTab(second);
  second->change();
  // Opening the first view twice gives one tab. The focus message follows it because that view
  // lies in the key window of an active application; the second view is not in it and moves no
  // focus.
  EXPECT_EQ(f.context->record,
            (std::vector<std::string>{"openWindow", "openTab 1", "focus window", "openTab 2", "changeTab 2 386"}));
  // The window's and the tabs' answers.
  const auto windows = f.controller().delegate->openWindows(*f.context);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0], f.host);
  EXPECT_EQ(f.controller().delegate->focusedWindow(*f.context), f.host);
  EXPECT_EQ(f.host->windowType(*f.context), platform::WebExtensionWindowType::normal);
  EXPECT_FALSE(f.host->isPrivate(*f.context));
  ASSERT_EQ(f.host->tabs(*f.context).size(), 2u);
  EXPECT_EQ(f.host->activeTab(*f.context), f.tab(0));
  EXPECT_EQ(f.tab(1)->window(*f.context), f.host);

  // An inactive application has no focused window, though the key window's tab stays active.
  f.active = false;
  // Changing the flag alone tells the host nothing; it asks again whether the application is
  // active only when prompted.
  f.host->focusChanged();
  EXPECT_EQ(f.context->record.back(), "focus none");
  EXPECT_EQ(f.controller().delegate->focusedWindow(*f.context), nullptr);
  EXPECT_EQ(f.host->activeTab(*f.context), f.tab(0));

  // A context loaded while tabs exist learns of the window and every tab at once.
  platform::RecordingExtensionContext later;
  f.host->announceTabs(later);
  EXPECT_EQ(later.record, (std::vector<std::string>{"openWindow", "openTab 1", "openTab 2"}));

  f.context->record.clear();
  // Kept because closing removes the tab from the host's table, and the last check still questions
  // it.
  const auto firstTab = f.tab(0);
  f.host->closeTab(*first);
  f.host->closeTab(*first);
  // Once the first tab has gone, tab(0) is the second view's tab, and it becomes active by
  // default.
  EXPECT_EQ(f.host->activeTab(*f.context), f.tab(0)) << "no tab in the key window: the first of the table";
  f.host->closeTab(*second);
  // Closing the first tab twice is reported once. Only the last tab carries "closing", since the
  // window closes right after it.
  EXPECT_EQ(f.context->record, (std::vector<std::string>{"closeTab 1", "closeTab 2 closing", "closeWindow"}));
  EXPECT_EQ(f.host->activeTab(*f.context), nullptr);
  EXPECT_TRUE(f.controller().delegate->openWindows(*f.context).empty());
  // A closed tab still names its window while the host lasts.
  EXPECT_EQ(firstTab->window(*f.context), f.host);
}

TEST(BlockingExtensionHost, FocusAndPageChangesReachEveryContextWhileTheTabAndHostLast) {
  HostFixture f;
  auto first = std::make_shared<View>();
  auto second = std::make_shared<View>();
  std::shared_ptr<platform::WebExtensionTab> secondTab;
  f.host->openTab(first);
  f.host->openTab(second);
  // Held here so that the tab outlives both its host and its view, whose absence is tested below.
  secondTab = f.tab(1);
  f.context->record.clear();

  // The key window and the application's active state come from the engine's notifications.
  second->inKeyWindow = true;
  // The first post finds the second view in the key window, the next finds the application
  // inactive, and the last finds nothing new. Three posts therefore give two focus messages.
  f.support.focus.post();
  f.active = false;
  f.support.focus.post();
  f.support.focus.post();  // no change, no message
  EXPECT_EQ(f.host->activeTab(*f.context), secondTab);
  second->change();
  first->change();
  EXPECT_EQ(f.context->record,
            (std::vector<std::string>{"focus window", "focus none", "changeTab 2 386", "changeTab 1 386"}));

  // A closed tab's page is no longer watched.
  f.host->closeTab(*first);
  // The host clears the observer it had set on the view, so the change() below has nothing to
  // call.
  EXPECT_FALSE(first->observer);
  f.context->record.clear();
  first->change();
  EXPECT_TRUE(f.context->record.empty());

  // A tab whose view has gone reports none and is passed over; nothing is reported once the host
  // has gone, and the tab no longer names a window.
  platform::FakeWebView page{{}};
  second->page = &page;
  EXPECT_EQ(secondTab->webView(*f.context), &page);
  // This has to release the last strong reference to the host. If a tab, a view's observer or the
  // controller kept one, the checks that follow would fail.
  f.host.reset();
  EXPECT_FALSE(second->observer);
  EXPECT_EQ(f.controller().delegate, nullptr);
  EXPECT_EQ(secondTab->window(*f.context), nullptr);
  f.active = true;
  f.support.focus.post();
  EXPECT_TRUE(f.context->record.empty());
  // Drops the last owner of the view. The tab then reports no page although `page` itself is still
  // alive, so it must reach the page through a weak reference to the view.
  second.reset();
  EXPECT_EQ(secondTab->webView(*f.context), nullptr);
}

TEST(BlockingExtensionHost, EveryRequestToActOnTheBrowserIsRefusedWithTheControlsError) {
  HostFixture f;
  auto view = std::make_shared<View>();
  f.host->openTab(view);
  f.context->record.clear();
  const platform::WebExtensionError refusal{"WrenloftBrowserBlocking", 1,
                                            "Use Wrenloft Browser controls to navigate or reload. Your webpage was "
                                            "kept open."};
  EXPECT_EQ(f.controller().requestNewWindow(*f.context), refusal);
  EXPECT_EQ(f.controller().requestNewTab(*f.context), refusal);
  EXPECT_EQ(f.controller().answers, 2) << "each answered once";
  const auto answers = platform::requestEveryTabAction(*f.tab(0), *f.context);
  // Each of the five tab actions returns the same refusal. An empty optional in the list would
  // mean that an action had reported no error.
  EXPECT_EQ(answers, (std::vector<std::optional<platform::WebExtensionError>>(5, refusal)));
  // Nothing was opened or closed.
  EXPECT_EQ(f.host->tabCount(), 1u);
  EXPECT_TRUE(f.context->record.empty());
}

// The full engine's extension on the scripted double: every wait is finished (or timed out) by the
// test through the contexts and pages the double made.
class ExtensionRuntime : public ::testing::Test {
 public:
  // Members of this fixture are public because the table of failure cases calls them through an
  // ExtensionRuntime reference, and a derived test class could not reach protected members that
  // way.
  ExtensionRuntime() {
    generation.id = "g1";
    generation.directory = "/blocking/generations/g1/extension/";
    configuration.siteExceptions = {"news.example"};
  }

  std::shared_ptr<WebBlockingExtensionRuntime> makeRuntime() {
    return std::make_shared<WebBlockingExtensionRuntime>(support, queue, generation, configuration);
  }
  // Starts the load and drains the queue, which leaves it waiting for the background content. The
  // helpers below act on the newest context and page, so a load has to come first.
  platform::TaskHandle<void> load(const std::shared_ptr<WebBlockingExtensionRuntime>& runtime) {
    auto handle = platform::spawn(main, runtime->loadExtension(host));
    queue.runUntilIdle();
    return handle;
  }
  platform::RecordingExtensionContext& context() { return *support.contexts.back(); }
  platform::ScriptedExtensionPage& page() { return *support.pages.back(); }
  void finishBackground() {
    // A null exception pointer reports success; a non-null one makes the load fail with that
    // error.
    context().background(nullptr);
    queue.runUntilIdle();
  }
  void finishPage() {
    page().finished(nullptr);
    queue.runUntilIdle();
  }
  void evaluate(platform::ExtensionPage::Evaluation result) {
    page().evaluated(std::move(result));
    queue.runUntilIdle();
  }
  static std::string outcome(const platform::TaskHandle<void>& handle) {
    // A load that is still pending gets its own word, so that result() is asked only of a finished
    // task.
    if (!handle.isDone()) return "waiting";
    try {
      handle.result();
      return "loaded";
    } catch (const platform::Error& error) {
      return error.description();
    }
  }

  platform::ManualQueue queue;
  platform::MainExecutor main{queue};
  platform::ScriptedWebExtensionSupport support;
  platform::FakeWebProfile dataStore;
  std::shared_ptr<WebBlockingExtensionHost> host =
      WebBlockingExtensionHost::make({support, [] { return true; }}, dataStore);
  // A plain pointer to the controller the host has just registered. `support` owns it, which is
  // why this member comes after both.
  platform::ScriptedExtensionController* controller = support.controllers.back().get();
  WebBlockingGeneration generation;
  WebBlockingConfiguration configuration;
};

TEST_F(ExtensionRuntime, ALoadIsProvenByBackgroundOptionsPageAndReadiness) {
  auto runtime = makeRuntime();
  auto handle = load(runtime);
  EXPECT_TRUE(context().identifier.starts_with("Wrenloft.g1."));
  EXPECT_EQ(context().granted, (std::vector<std::string>{"declarativeNetRequest", "scripting", "<all_urls>"}));
  EXPECT_EQ(support.extensionFolders, std::vector<std::string>{generation.directory});
  finishBackground();
  EXPECT_EQ(page().loadedUrl, "safari-web-extension://blocking/options.html");
  finishPage();
  // The configuration's site exceptions reach the readiness script, so the proof also covers the
  // user's own sites.
  EXPECT_NE(page().script.find(R"(const hosts = ["news.example"];)"), std::string::npos);
  evaluate({.value = true});
  EXPECT_EQ(outcome(handle), "loaded");
  EXPECT_TRUE(runtime->isLoaded());

  // A second load unloads first and makes a new context from the same extension.
  auto again = load(runtime);
  EXPECT_EQ(controller->unloads, 1);
  // Still one folder but two contexts: the extension is built once per runtime and reused, while
  // each load needs a fresh context.
  EXPECT_EQ(support.extensionFolders.size(), 1u);
  EXPECT_EQ(support.contexts.size(), 2u);
  // The second load is still waiting for its background content. Unloading ends that wait as a
  // cancellation and unloads its context, which makes the second unload.
  runtime->unload();
  queue.runUntilIdle();
  EXPECT_EQ(outcome(again), "The operation was cancelled.");
  EXPECT_EQ(controller->unloads, 2);
}

TEST_F(ExtensionRuntime, EveryFailureUnloadsTheContextAndNamesItsCause) {
  const std::string timedOut = "Filter preparation timed out. Previous filters were kept.";
  const std::string notReady = "The new filters did not become ready. Previous filters were kept.";
  struct Case {
    const char* name;
    std::function<void(ExtensionRuntime&)> drive;
    std::string outcome;
  };
  // Each case drives the load as far as the stage it breaks. Background content and options page
  // have 12 s each, counted separately, and the evaluation has 75 s. That is longer than the
  // script's own 60 s per step, so a stuck step can still report its name before the outer limit
  // cuts in.
  const std::vector<Case> cases = {
      {"background content silent for 12 s", [](ExtensionRuntime& t) { t.queue.advance(12); }, timedOut},
      {"background content fails",
       [](ExtensionRuntime& t) { t.context().background(std::make_exception_ptr(WebBlockingRuntimeError::unavailable())); },
       "The blocking engine is unavailable."},
      {"no options page",
       [](ExtensionRuntime& t) {
         // The address is removed before the background content finishes, since the load asks for
         // it right after that.
         t.context().optionsUrl.reset();
         t.finishBackground();
       },
       notReady},
      {"options page silent for 12 s",
       [](ExtensionRuntime& t) {
         t.finishBackground();
         t.queue.advance(12);
       },
       timedOut},
      {"evaluation silent for 75 s",
       [](ExtensionRuntime& t) {
         t.finishBackground();
         t.finishPage();
         t.queue.advance(74);
         // At 74 s the context is still loaded; the last second brings the time-out.
         EXPECT_EQ(t.support.contexts.back()->loaded, true);
         t.queue.advance(1);
       },
       timedOut},
      {"the script answers false",
       [](ExtensionRuntime& t) {
         t.finishBackground();
         t.finishPage();
         t.evaluate({.value = false});
       },
       notReady},
      {"the context lists an error",
       [](ExtensionRuntime& t) {
         // The script answers true below, yet the load is refused: an error listed by the context
         // outweighs a good answer.
         t.context().errorList = std::vector<std::string>{"rules failed"};
         t.finishBackground();
         t.finishPage();
         t.evaluate({.value = true});
       },
       notReady},
      {"a readiness step fails",
       [](ExtensionRuntime& t) {
         t.finishBackground();
         t.finishPage();
         t.evaluate({.exceptionMessage = "Error: uBO readiness getEnabledRulesets: timed out after 60 seconds"});
       },
       "Filter preparation failed: Error: uBO readiness getEnabledRulesets: timed out after 60 seconds"},
  };
  for (const Case& c : cases) {
    auto runtime = makeRuntime();
    // All cases share one controller, whose count keeps growing, so only the difference is
    // compared. Exactly one unload per failure means that none is skipped or doubled.
    const int unloadsBefore = controller->unloads;
    auto handle = load(runtime);
    c.drive(*this);
    queue.runUntilIdle();
    EXPECT_EQ(outcome(handle), c.outcome) << c.name;
    EXPECT_EQ(controller->unloads - unloadsBefore, 1) << c.name;
    EXPECT_FALSE(context().loaded) << c.name;
    EXPECT_FALSE(runtime->isLoaded()) << c.name;
  }
}

TEST_F(ExtensionRuntime, AnOverlappedLoadGivesUpWithoutUndoingTheNewerOne) {
  auto runtime = makeRuntime();
  auto first = load(runtime);
  // Kept because support.contexts.back() means the newer context once the second load has started.
  auto firstContext = support.contexts.back();
  auto second = load(runtime);
  EXPECT_EQ(outcome(first), "The operation was cancelled.");
  EXPECT_EQ(controller->unloads, 1);  // only the newer load's own unload of the older context
  EXPECT_FALSE(firstContext->loaded);
  // These steps finish the newer context and page. If the cancelled load cleaned up after itself
  // too, it could unload this context and the final checks would fail.
  finishBackground();
  finishPage();
  evaluate({.value = true});
  EXPECT_EQ(outcome(second), "loaded");
  EXPECT_TRUE(context().loaded);
}

}  // namespace
}  // namespace wrenloft
