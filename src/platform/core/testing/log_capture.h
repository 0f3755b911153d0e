#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace wrenloft::platform {

// Captures every log line while it lives and restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // True when some captured line contains `fragment`.
  bool contains(const std::string& fragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  log::Sink previous_;
};

}  // namespace wrenloft::platform
