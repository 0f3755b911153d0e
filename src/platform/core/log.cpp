/*
 * Formats an event as a single line and hands it to the installed sink or, without one, to
 * standard error. Both failure() forms end in line(), and one mutex covers the sink and the
 * output.
 */
#include "platform/core/log.h"

#include <unistd.h>

#include <mutex>

#include "platform/core/error.h"

namespace wrenloft::platform::log {

namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Sink& currentSink() {
  static Sink sink;
  return sink;
}

void writeToStandardError(std::string_view text) {
  // One write call per line keeps lines from concurrent threads whole.
  while (!text.empty()) {
    ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void line(std::string_view text) {
  std::string flat(text);
  // Each break character becomes its own blank: "a\r\nb" turns into "a", two blanks, "b".
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Held while the sink runs, so a sink must not log or call setSink() itself: the mutex is not
  // recursive.
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    currentSink()(flat);
    return;
  }
  flat.push_back('\n');
  writeToStandardError(flat);
}

void failure(std::string_view prefix, std::string_view detail) {
  std::string text;
  text.reserve(prefix.size() + detail.size());
  text.append(prefix).append(detail);
  line(text);
}

void failure(std::string_view prefix, const std::exception& error) {
  if (auto* domainError = dynamic_cast<const Error*>(&error)) {
    failure(prefix, domainError->description());
  } else {
    failure(prefix, error.what());
  }
}

Sink setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  // Since line() calls the sink under this lock, the old sink is no longer running once this
  // returns.
  Sink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace wrenloft::platform::log
