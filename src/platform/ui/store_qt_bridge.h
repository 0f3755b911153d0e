#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QObject>
#include <QPointer>

#include "platform/core/observation_registrar.h"
#include "platform/ui/refresh_coalescer.h"

namespace wrenloft::platform {

// Keeps Qt views in step with a model observed through its registrar. A view's render runs
// with read tracking; a later change of anything it read asks the coalescer for one more render
// on the next turn, which tracks the reads afresh. Views only read; they change the model
// through its methods and bindings.
class StoreQtBridge {
 public:
  StoreQtBridge(ObservationRegistrar& registrar, RefreshCoalescer& coalescer);
  ~StoreQtBridge();
  StoreQtBridge(const StoreQtBridge&) = delete;
  StoreQtBridge& operator=(const StoreQtBridge&) = delete;

  // Renders `view` now, and again whenever what the render read changes, until `view` is
  // destroyed, untracked or the bridge ends. Tracking a view again replaces its render.
  void track(QObject* view, std::function<void()> render);
  void untrack(QObject* view);
  // Renders `view` now, outside the coalescer.
  void renderNow(QObject* view);
  // The properties `view` read in its last render.
  std::set<PropertyId> dependencies(const QObject* view) const;

 private:
  struct Entry {
    QPointer<QObject> view;
    std::function<void()> render;
    std::set<PropertyId> dependencies;
    QMetaObject::Connection destroyed;
  };
  void changed(PropertyId id);

  ObservationRegistrar& registrar_;
  RefreshCoalescer& coalescer_;
  std::map<const QObject*, std::shared_ptr<Entry>> entries_;
  ObservationRegistrar::Subscription changes_;
  std::shared_ptr<StoreQtBridge*> self_;
};

}  // namespace wrenloft::platform
