/*
 * Holds the added handlers in a list and calls them when a test calls update, so a test decides
 * exactly when an update happens.
 */
#pragma once

#include "platform/ui/application_updates.h"

namespace wrenloft::platform {

// Application updates the test reports itself.
class FakeApplicationUpdates final : public ApplicationUpdates {
 public:
  HandlerId addHandler(Handler handler) override { return handlers_.add(std::move(handler)); }
  void removeHandler(HandlerId id) override { handlers_.remove(id); }
  void update() { handlers_.notify(); }

 private:
  ApplicationUpdateHandlers handlers_;
};

}  // namespace wrenloft::platform
