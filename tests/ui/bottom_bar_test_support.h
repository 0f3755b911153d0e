#pragma once

#include <memory>
#include <string>

#include "platform/window/testing/fake_window.h"
#include "store/commands/commands_test_support.h"
#include "ui/bottom_bar_services.h"
#include "ui/ui_test_application.h"

// A store that runs its own find, statistics and timer on the manual clock and queue, for the
// bottom bar's views.
namespace wrenloft::testing {

struct BarFixture {
  BarFixture() {
    uiTestApplication();
    store = harness.make();
    harness.settle();
  }

  BottomBarServices services() {
    return {&harness.queue(), &harness.base.dialogs, [this] { return platform::WeakWindowHandle(window); }};
  }
  // Puts `text` in the editor as the writer's own text.
  void setText(const std::u16string& text) {
    store->commitEditorBody(text, false, true);
    settle();
  }
  void search(const std::u16string& query) {
    store->searchText.set(query);
    settle();
  }
  void settle() { harness.settle(); }
  void advance(double seconds) { harness.advance(seconds); }

  CommandsHarness harness;
  std::shared_ptr<WrenloftStore> store;
  // The key or main window the zen controls hand the store; none by default.
  std::shared_ptr<platform::WindowHandle> window;
};

}  // namespace wrenloft::testing
