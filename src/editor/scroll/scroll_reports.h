#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"

// The lines the scroll code sends through the editor's diagnostic hooks. The application leaves
// those hooks empty, so a line is only composed when someone listens: the gates are asked on
// every scroll and keystroke.
namespace wrenloft::scroll_reports {

inline std::u16string decimal(int64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::u16string(buffer, end);
}

inline std::u16string seconds(double value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
  return std::u16string(buffer, end);
}

template <typename Compose>
void launchEvent(const WrenloftTextEditor::Coordinator& c, Compose&& compose) {
  if (const auto& hook = c.editorValue().recordLaunchRestoreEvent) hook(compose());
}

template <typename Compose>
void resizeEvent(const WrenloftTextEditor::Coordinator& c, Compose&& compose) {
  if (const auto& hook = c.editorValue().recordResizeRestoreEvent) hook(compose());
}

}  // namespace wrenloft::scroll_reports
