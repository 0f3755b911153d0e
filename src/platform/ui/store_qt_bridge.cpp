/*
 * Links each view to the properties its last render read. A change is matched against those sets,
 * and each matching view gets a render request in the coalescer; that render replaces the set.
 * Queued requests hold weak references to both bridge and view, so either may be gone by the time
 * they run.
 */
#include "platform/ui/store_qt_bridge.h"

#include <vector>

namespace wrenloft::platform {

StoreQtBridge::StoreQtBridge(ObservationRegistrar& registrar, RefreshCoalescer& coalescer)
    : registrar_(registrar), coalescer_(coalescer), self_(std::make_shared<StoreQtBridge*>(this)) {
  changes_ = registrar_.observeChanges([this](ObservationPhase phase, PropertyId id) {
    if (phase == ObservationPhase::didChange) changed(id);
  });
}

StoreQtBridge::~StoreQtBridge() {
  *self_ = nullptr;
  changes_.cancel();
  // The destroyed handlers capture this bridge, and views may outlive it.
  for (auto& [view, entry] : entries_) QObject::disconnect(entry->destroyed);
}

void StoreQtBridge::track(QObject* view, std::function<void()> render) {
  if (view == nullptr) return;
  untrack(view);
  auto entry = std::make_shared<Entry>();
  entry->view = view;
  entry->render = std::move(render);
  entry->destroyed = QObject::connect(view, &QObject::destroyed, [this, view] { entries_.erase(view); });
  entries_[view] = entry;
  // The first render also fills the dependencies; while they are empty no change can match the
  // view.
  renderNow(view);
}

void StoreQtBridge::untrack(QObject* view) {
  auto found = entries_.find(view);
  if (found == entries_.end()) return;
  QObject::disconnect(found->second->destroyed);
  entries_.erase(found);
}

void StoreQtBridge::renderNow(QObject* view) {
  auto found = entries_.find(view);
  if (found == entries_.end()) return;
  // Held: the render may untrack its own view.
  std::shared_ptr<Entry> entry = found->second;
  std::set<PropertyId> read;
  {
    // The inner block ends the subscription before the set its callback refers to is moved away.
    ObservationRegistrar::Subscription tracking = registrar_.trackAccess([&read](PropertyId id) { read.insert(id); });
    entry->render();
  }
  // Replaced, not merged: if the last render read A and B and this one only A, a change of B no
  // longer refreshes the view.
  entry->dependencies = std::move(read);
}

std::set<PropertyId> StoreQtBridge::dependencies(const QObject* view) const {
  auto found = entries_.find(view);
  return found == entries_.end() ? std::set<PropertyId>{} : found->second->dependencies;
}

void StoreQtBridge::changed(PropertyId id) {
  std::vector<QObject*> affected;
  for (const auto& [view, entry] : entries_) {
    if (entry->view && entry->dependencies.contains(id)) affected.push_back(entry->view);
  }
  std::weak_ptr<StoreQtBridge*> weak = self_;
  for (QObject* view : affected) {
    QPointer<QObject> guarded = view;
    coalescer_.request(view, [weak, guarded] {
      auto self = weak.lock();
      if (self && *self && guarded) (*self)->renderNow(guarded);
    });
  }
}

}  // namespace wrenloft::platform
