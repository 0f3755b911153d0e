#pragma once

#include <string>

namespace wrenloft::platform {

// The general clipboard as the commands that copy plain text use it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Drops every type the clipboard holds, so nothing of an earlier copy survives.
  virtual void clear() = 0;
  virtual void setText(const std::u16string& text) = 0;
  virtual std::u16string text() const = 0;
};

// The desktop's clipboard; needs a QGuiApplication.
class QtClipboard final : public Clipboard {
 public:
  void clear() override;
  void setText(const std::u16string& text) override;
  std::u16string text() const override;
};

}  // namespace wrenloft::platform
