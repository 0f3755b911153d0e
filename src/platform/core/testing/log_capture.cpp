/*
 * Puts a recording sink into the log on construction and hands the old one back on destruction;
 * the mutex lets several threads log while a test reads.
 */
#include "platform/core/testing/log_capture.h"

namespace wrenloft::platform {

LogCapture::LogCapture() {
  previous_ = log::setSink([this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

// Nested captures must end in reverse order, or the sink of a destroyed capture is put back.
LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace wrenloft::platform
