#pragma once

#include <functional>
#include <map>

namespace wrenloft::platform {

// Tells its listeners that the application handled something that may have moved the keyboard
// focus or the active window, so that state derived from them can be asked again.
class ApplicationUpdates {
 public:
  using Handler = std::function<void()>;
  using HandlerId = int;

  virtual ~ApplicationUpdates() = default;
  virtual HandlerId addHandler(Handler handler) = 0;
  virtual void removeHandler(HandlerId id) = 0;
};

// The handlers of an ApplicationUpdates, called in the order they were added; a handler removed
// by an earlier one is skipped.
class ApplicationUpdateHandlers {
 public:
  ApplicationUpdates::HandlerId add(ApplicationUpdates::Handler handler) {
    handlers_.emplace(nextId_, std::move(handler));
    return nextId_++;
  }
  void remove(ApplicationUpdates::HandlerId id) { handlers_.erase(id); }
  void notify() {
    for (auto it = handlers_.begin(); it != handlers_.end();) {
      const ApplicationUpdates::HandlerId id = it->first;
      ApplicationUpdates::Handler handler = it->second;
      if (handler) handler();
      it = handlers_.upper_bound(id);
    }
  }

 private:
  std::map<ApplicationUpdates::HandlerId, ApplicationUpdates::Handler> handlers_;
  ApplicationUpdates::HandlerId nextId_ = 1;
};

// The running application's: a change of the focus widget, of the focused window or of the
// application's active state.
class QtApplicationUpdates final : public ApplicationUpdates {
 public:
  // The one of the running application.
  static QtApplicationUpdates& shared();
  HandlerId addHandler(Handler handler) override { return handlers_.add(std::move(handler)); }
  void removeHandler(HandlerId id) override { handlers_.remove(id); }

 private:
  QtApplicationUpdates();
  ApplicationUpdateHandlers handlers_;
};

}  // namespace wrenloft::platform
