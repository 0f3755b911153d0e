#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/text/layout_manager.h"
#include "platform/text/testing/fixed_metrics_backend.h"
#include "platform/text/text_container.h"
#include "platform/text/text_storage.h"

namespace wrenloft::platform {

// A text laid out with fixed metrics in a container `width` wide and unbounded in height.
struct FixedMetricsLayout {
  FixedMetricsLayout(std::u16string text, double width)
      : storage(std::move(text)), container(Size{width, kGreatestFiniteMagnitude}) {
    layout = std::make_unique<LayoutManager>(storage, container, backend);
  }
  TextStorage storage;
  TextContainer container;
  FixedMetricsBackend backend;
  std::unique_ptr<LayoutManager> layout;
};

}  // namespace wrenloft::platform
