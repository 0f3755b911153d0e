/*
 * Posts the pane's overlap with the title bar to the main queue whenever it has moved enough.
 */
#include "web/browser/web_companion_chrome_inset.h"

#include <cmath>

#include "platform/core/main_queue.h"

namespace wrenloft {

WebCompanionChromeInset::WebCompanionChromeInset(platform::MainQueue& queue)
    : queue_(queue), self_(std::make_shared<WebCompanionChromeInset*>(this)) {}

WebCompanionChromeInset::~WebCompanionChromeInset() = default;

void WebCompanionChromeInset::measure(std::optional<double> readerTop, std::optional<double> freeTop) {
  double inset = 0;
  if (readerTop && freeTop) {
    const double difference = *readerTop - *freeTop;
    // Negative or not a number: nothing reaches under the title bar.
    inset = difference >= 0 ? difference : 0;
  }
  // The comparison is with the last inset posted, so small drifts add up: after 10, 10.4 is
  // dropped and 10.8 goes out. The starting -1 lets a first 0 through.
  if (std::abs(inset - lastInset_) <= 0.5) return;
  lastInset_ = inset;
  // self_ dies with this object, so a task still queued then finds nothing to call.
  std::weak_ptr<WebCompanionChromeInset*> weak = self_;
  queue_.post([weak, inset] {
    if (auto self = weak.lock(); self && (*self)->onInsetChange_) (*self)->onInsetChange_(inset);
  });
}

}  // namespace wrenloft
