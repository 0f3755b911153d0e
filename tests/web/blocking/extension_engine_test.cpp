#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/executor.h"
#include "platform/core/testing/manual_queue.h"
#include "web/blocking/blocking_completion.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/extension_host.h"
#include "web/blocking/native_runtime.h"
#include "web/script_syntax_check.h"

namespace wrenloft {
namespace {

using Completion = WebBlockingCompletion<bool>;

platform::Task<bool> waitOn(std::shared_ptr<Completion> completion, std::function<void(Completion::Callback)> start) {
  auto waiting = completion->wait(std::move(start));
  co_return co_await std::move(waiting);
}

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
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(ReadinessScript, ParsesAsAnAsyncBodyAndRefusesAnExceptionThatIsNoDomain) {
  const std::string script = makeReadinessScript(true, {" News.Example. ", "shop.example"}, kReadinessStepTimeoutSeconds);
  EXPECT_EQ(checkScriptSyntax("(async function(){\n" + script + "\n})"), ScriptSyntax::valid);
  EXPECT_NE(script.find(R"(const hosts = ["news.example","shop.example"];)"), std::string::npos);
  EXPECT_NE(script.find("'timed out after 60 seconds')), 60000)"), std::string::npos);
  EXPECT_NE(script.find("const level = 3;"), std::string::npos);
  EXPECT_NE(makeReadinessScript(true, {}, 60).find("const hosts = [];"), std::string::npos);
  try {
    makeReadinessScript(true, {"news.example", "bad host"}, 60);
    ADD_FAILURE() << "accepted an exception that is no domain";
  } catch (const WebBlockingLegacy::Failure& failure) {
    EXPECT_EQ(failure.description(), "Invalid blocked or excepted domain: bad host");
  }
}

// A browser web view that may lie in the key window; `change` is its page's address or loading
// state changing.
struct KeyWindowView final : WebBlockingWebView {
  bool inKeyWindow = false;
  std::function<void()> observer;
  std::shared_ptr<platform::ContentController> contentController() const override { return nullptr; }
  bool isInKeyWindow() const override { return inKeyWindow; }
  void observeAddressAndLoading(std::function<void()> changed) override { observer = std::move(changed); }
  void change() {
    if (observer) observer();
  }
};

TEST(BlockingExtensionHost, TheWindowOpensWithTheFirstTabAndClosesWithTheLast) {
  auto controller = std::make_shared<platform::ScriptedExtensionController>();
  auto context = std::make_shared<platform::RecordingExtensionContext>();
  controller->contexts.push_back(context);
  bool active = true;
  WebBlockingBrowserExtensionHost host(controller, [&] { return active; });
  auto first = std::make_shared<KeyWindowView>();
  auto second = std::make_shared<KeyWindowView>();
  first->inKeyWindow = true;
  context->tabNames = {first.get(), second.get()};

  host.openTab(first);
  host.openTab(first);
  host.openTab(second);
  host.tabPropertiesChanged(*second);
  EXPECT_EQ(context->record,
            (std::vector<std::string>{"openWindow", "openTab 1", "focus window", "openTab 2", "changeTab 2"}));

  // An inactive application has no focused window, though the key window's tab stays active.
  active = false;
  host.focusChanged();
  EXPECT_EQ(context->record.back(), "focus none");
  EXPECT_EQ(host.activeTab(), first.get());

  // A context loaded while tabs exist learns of the window and every tab at once.
  platform::RecordingExtensionContext later;
  later.tabNames = context->tabNames;
  host.announceTabs(later);
  EXPECT_EQ(later.record, (std::vector<std::string>{"openWindow", "openTab 1", "openTab 2"}));

  context->record.clear();
  host.closeTab(*first);
  host.closeTab(*first);
  EXPECT_EQ(host.activeTab(), second.get());  // no tab in the key window: the first of the table
  host.closeTab(*second);
  EXPECT_EQ(context->record, (std::vector<std::string>{"closeTab 1", "closeTab 2 closing", "closeWindow"}));
  EXPECT_EQ(host.activeTab(), std::nullopt);
}

TEST(BlockingExtensionHost, FocusAndPageChangesReachEveryContextWhileTheTabAndHostLast) {
  auto controller = std::make_shared<platform::ScriptedExtensionController>();
  auto context = std::make_shared<platform::RecordingExtensionContext>();
  controller->contexts.push_back(context);
  platform::ScriptedWindowFocus focus;
  bool active = true;
  auto first = std::make_shared<KeyWindowView>();
  auto second = std::make_shared<KeyWindowView>();
  context->tabNames = {first.get(), second.get()};
  {
    WebBlockingBrowserExtensionHost host(
        controller, [&] { return active; }, &focus);
    host.openTab(first);
    host.openTab(second);
    context->record.clear();

    // The key window and the application's active state come from the notifications alone.
    second->inKeyWindow = true;
    focus.post();
    active = false;
    focus.post();
    focus.post();  // no change, no message
    EXPECT_EQ(host.activeTab(), second.get());
    second->change();
    first->change();
    EXPECT_EQ(context->record, (std::vector<std::string>{"focus window", "focus none", "changeTab 2", "changeTab 1"}));

    // A closed tab's page is no longer watched.
    host.closeTab(*first);
    EXPECT_FALSE(first->observer);
    context->record.clear();
    first->change();
    EXPECT_TRUE(context->record.empty());
  }
  // Nor is anything once the host has gone.
  EXPECT_FALSE(second->observer);
  EXPECT_EQ(controller->delegate, nullptr);
  active = true;
  focus.post();
  EXPECT_TRUE(context->record.empty());
}

TEST(BlockingExtensionHost, EveryRequestToActOnTheBrowserIsRefusedWithTheControlsError) {
  auto controller = std::make_shared<platform::ScriptedExtensionController>();
  auto context = std::make_shared<platform::RecordingExtensionContext>();
  controller->contexts.push_back(context);
  WebBlockingBrowserExtensionHost host(controller, [] { return true; });
  auto view = std::make_shared<KeyWindowView>();
  host.openTab(view);
  context->record.clear();
  const platform::WebExtensionError refusal{"WrenloftBrowserBlocking", 1,
                                            "Use Wrenloft Browser controls to navigate or reload. Your webpage was "
                                            "kept open."};
  using Request = platform::WebExtensionRequest;
  const std::pair<Request, std::optional<platform::WebExtensionTabId>> requests[] = {
      {Request::openWindow, std::nullopt}, {Request::openTab, std::nullopt}, {Request::loadUrl, view.get()},
      {Request::reload, view.get()},       {Request::goBack, view.get()},    {Request::goForward, view.get()},
      {Request::closeTab, view.get()},
  };
  for (const auto& [request, tab] : requests) {
    SCOPED_TRACE(static_cast<int>(request));
    const int answersBefore = controller->answers;
    EXPECT_EQ(controller->request(request, tab), refusal);
    EXPECT_EQ(controller->answers, answersBefore + 1) << "answered once";
  }
  // Nothing was opened or closed.
  EXPECT_EQ(host.tabCount(), 1u);
  EXPECT_TRUE(context->record.empty());
}

// The full engine's extension on the scripted double: every wait is finished (or timed out) by the
// test through the contexts and pages the double made.
class ExtensionRuntime : public ::testing::Test {
 public:
  ExtensionRuntime() {
    generation.id = "g1";
    generation.directory = "/blocking/generations/g1/extension/";
    configuration.siteExceptions = {"news.example"};
  }

  std::shared_ptr<WebBlockingExtensionRuntime> makeRuntime() {
    return std::make_shared<WebBlockingExtensionRuntime>(support, queue, generation, configuration);
  }
  platform::TaskHandle<void> load(const std::shared_ptr<WebBlockingExtensionRuntime>& runtime) {
    auto handle = platform::spawn(main, runtime->loadExtension(host));
    queue.runUntilIdle();
    return handle;
  }
  platform::RecordingExtensionContext& context() { return *support.contexts.back(); }
  platform::ScriptedExtensionPage& page() { return *support.pages.back(); }
  void finishBackground() {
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
  std::shared_ptr<platform::ScriptedExtensionController> controller =
      std::make_shared<platform::ScriptedExtensionController>();
  std::shared_ptr<WebBlockingBrowserExtensionHost> host =
      std::make_shared<WebBlockingBrowserExtensionHost>(controller, [] { return true; });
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
  EXPECT_NE(page().script.find(R"(const hosts = ["news.example"];)"), std::string::npos);
  evaluate({.value = true});
  EXPECT_EQ(outcome(handle), "loaded");
  EXPECT_TRUE(runtime->isLoaded());

  // A second load unloads first and makes a new context from the same extension.
  auto again = load(runtime);
  EXPECT_EQ(controller->unloads, 1);
  EXPECT_EQ(support.extensionFolders.size(), 1u);
  EXPECT_EQ(support.contexts.size(), 2u);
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
  const std::vector<Case> cases = {
      {"background content silent for 12 s", [](ExtensionRuntime& t) { t.queue.advance(12); }, timedOut},
      {"background content fails",
       [](ExtensionRuntime& t) { t.context().background(std::make_exception_ptr(WebBlockingRuntimeError::unavailable())); },
       "The blocking engine is unavailable."},
      {"no options page",
       [](ExtensionRuntime& t) {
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
  auto firstContext = support.contexts.back();
  auto second = load(runtime);
  EXPECT_EQ(outcome(first), "The operation was cancelled.");
  EXPECT_EQ(controller->unloads, 1);  // only the newer load's own unload of the older context
  EXPECT_FALSE(firstContext->loaded);
  finishBackground();
  finishPage();
  evaluate({.value = true});
  EXPECT_EQ(outcome(second), "loaded");
  EXPECT_TRUE(context().loaded);
}

}  // namespace
}  // namespace wrenloft
