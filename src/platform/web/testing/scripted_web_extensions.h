#pragma once

#include "platform/web/web_extensions.h"

namespace wrenloft::platform {

// Web-extension support as a test scripts it: whether the engine claims to run extensions.
class ScriptedWebExtensionSupport final : public WebExtensionSupport {
 public:
  explicit ScriptedWebExtensionSupport(bool supported = true) : supported_(supported) {}
  bool supportsWebExtensions() const override { return supported_; }
  void setSupported(bool supported) { supported_ = supported; }

 private:
  bool supported_;
};

}  // namespace wrenloft::platform
