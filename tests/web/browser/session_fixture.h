/*
 * Builds a browser session whose surroundings are fakes held as fixture members, so a test drives
 * it one step at a time. A test calls the session, answers the blocking coordinator or runs a
 * queue by hand, then reads the outcome from the fakes. The environment holds raw pointers to
 * those members and callbacks that capture the fixture, so a session from `make` must not be used
 * once the fixture is gone.
 */
#pragma once

#include <memory>

#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/settings/memory_defaults.h"
#include "platform/web/testing/fake_web_engine.h"
#include "web/browser/fake_blocking.h"
#include "web/browser/web_companion_popup.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft::testing {

// A session over fakes: in-memory defaults, a fake engine and coordinator, a history whose writes
// wait on a manual executor.
class SessionFixture {
 public:
  SessionFixture() { session = make(); }

  std::shared_ptr<WebCompanionSession> make() {
    WebCompanionSession::Environment environment;
    environment.defaults = &defaults;
    environment.mainQueue = &queue;
    environment.engine = &engine;
    environment.wallClock = &wallClock;
    environment.openExternal = [this](const std::string& address) {
      opened.push_back(address);
      return defaultBrowserAccepts;
    };
    // `made` is handed over to the caller; `profile` just watches it and points at the profile
    // made last.
    environment.makeProfile = [this] {
      auto made = std::make_unique<platform::FakeWebProfile>();
      profile = made.get();
      return made;
    };
    // The writer discards what it gets, so no file is touched, while `writes` still decides when a
    // write counts as finished.
    environment.makeHistory = [this] {
      return WebBrowserHistory::create({.fileURL = "/nonexistent/History.json",
                                        .writer = [](const auto&, const auto&) {},
                                        .mainQueue = &queue,
                                        .queue = &writes});
    };
    return WebCompanionSession::create(std::move(environment), blocking);
  }

  // Navigates and lets the filters allow it; the main page view afterwards.
  platform::FakeWebView& open(const std::string& address) {
    session->navigate(address);
    blocking->answerPrepare(true);
    // A later load reuses the main view, so with a popup open the last view would be the popup's.
    return *engine.views.back();
  }

  // A popup opened by `opener` on `url`, or none when it was refused.
  WebCompanionPopup* openPopup(platform::WebView& opener, const std::string& url,
                               platform::WebNavigationType type = platform::WebNavigationType::linkActivated) {
    platform::WebNavigationAction action{.url = url, .hasTargetFrame = false, .type = type};
    platform::WebView* view = session->createWebView(opener, opener.configuration(), action);
    if (view == nullptr) return nullptr;
    return session->popups().back().get();
  }

  // Work on one queue may post to the other, so the loop ends only after a pass in which both had
  // nothing to run.
  void settle() {
    while (writes.runAll() > 0 || queue.runUntilIdle() > 0) {
    }
  }

  platform::MemoryDefaults defaults;
  platform::ManualQueue queue;
  platform::ManualExecutor writes;
  platform::ManualWallClock wallClock;
  platform::FakeWebEngine engine;
  // Stays null until a session asks for its profile, which lets a test prove that none was made.
  platform::FakeWebProfile* profile = nullptr;
  std::shared_ptr<FakeBlocking> blocking = std::make_shared<FakeBlocking>();
  std::vector<std::string> opened;
  bool defaultBrowserAccepts = true;
  // Declared last, so the fixture lets go of it first, while the fakes it points to still exist.
  std::shared_ptr<WebCompanionSession> session;
};

}  // namespace wrenloft::testing
