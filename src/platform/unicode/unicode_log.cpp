/*
 * Sends log lines to a replaceable sink or to standard error, with one mutex guarding both the
 * swap and the writing.
 */
#include "platform/unicode/unicode_log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace wrenloft::platform {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

UnicodeLogSink& currentSink() {
  static UnicodeLogSink sink;
  return sink;
}

}  // namespace

UnicodeLogSink setUnicodeLogSink(UnicodeLogSink sink) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

void unicodeLog(std::string_view line) {
  std::lock_guard lock(sinkMutex());
  // The sink runs with the mutex held, so it must not call unicodeLog or setUnicodeLogSink itself.
  if (currentSink()) {
    currentSink()(line);
    return;
  }
  std::string out(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace wrenloft::platform
