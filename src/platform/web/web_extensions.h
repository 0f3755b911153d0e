#pragma once

namespace wrenloft::platform {

// Whether the web engine can run web extensions, and (where it can) the way to reach them. The Qt
// backend has no extension runtime: it answers false, and content blocking then always runs its
// compatible engine. Tests use a scripted double that answers true.
class WebExtensionSupport {
 public:
  virtual ~WebExtensionSupport() = default;
  virtual bool supportsWebExtensions() const = 0;
};

}  // namespace wrenloft::platform
