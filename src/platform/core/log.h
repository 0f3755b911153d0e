#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// The system log: one line per event on standard error (journald picks it up). Background work
// that fails reports here with its fixed prefix ("Wrenloft local autosave failed: ") followed by
// the error; document text never goes into a log line.
namespace log {

// Receives each finished line, without its line feed.
using Sink = std::function<void(std::string_view line)>;

// Writes `line` as one line: embedded line breaks become blanks so one event stays one line.
void line(std::string_view line);

// Writes `prefix` followed by `detail`.
void failure(std::string_view prefix, std::string_view detail);

// Writes `prefix` followed by the exception's text.
void failure(std::string_view prefix, const std::exception& error);

// Replaces the destination of every line (standard error when empty) and returns the previous
// one. Used by tests to capture lines; safe to call from any thread.
Sink setSink(Sink sink);

}  // namespace log
}  // namespace wrenloft::platform
