#pragma once

#include <string>
#include <vector>

#include "platform/ui/clipboard.h"

namespace wrenloft::platform {

// A clipboard that keeps its text and records each call in order ("clear", "setText").
class FakeClipboard final : public Clipboard {
 public:
  void clear() override {
    calls.push_back("clear");
    contents.clear();
  }
  void setText(const std::u16string& text) override {
    calls.push_back("setText");
    contents = text;
  }
  std::u16string text() const override { return contents; }

  std::u16string contents;
  std::vector<std::string> calls;
};

}  // namespace wrenloft::platform
