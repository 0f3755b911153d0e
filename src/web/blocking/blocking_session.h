#pragma once

namespace wrenloft {

class WebBlockingCoordinator;

// The browser session as content blocking sees it. The session owns the one coordinator and
// implements this: it reloads its pages after a successful apply, and its clearing flags disable
// the blocking settings.
class WebBlockingSession {
 public:
  virtual ~WebBlockingSession() = default;

  virtual WebBlockingCoordinator& blocking() = 0;
  // Applies the staged filters (false) or rolls back (true) and reloads the browser's pages when the
  // coordinator answers true; returns at once.
  virtual void applyBlockingAndReload(bool rollback) = 0;
  virtual bool isClearingData() const = 0;
  virtual bool isClearingHistory() const = 0;
};

}  // namespace wrenloft
