/*
 * Turns numbers, flags, enums and ranges into the UTF-16 words and cells of the plain-text
 * reports. The numeric helpers end in fixed() or integer(), and the overloads for optional values
 * print a dash when nothing was recorded. Finished cells are joined by tabbed() into one line, and
 * Lines joins lines into the text.
 */
#include "telemetry/report_text.h"

#include <charconv>

#include "persistence/persistence_utilities.h"
#include "platform/unicode/utf.h"

namespace wrenloft::report_text {
namespace {

// std::to_chars ignores the locale, so the decimal mark is a point everywhere: 12.34 at precision
// 1 gives "12.3".
std::u16string fixed(double value, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  // Only an enormous value overflows the buffer; fall back to the shortest form.
  if (result.ec != std::errc{}) return platform::asciiToUtf16(std::to_string(value));
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  return platform::asciiToUtf16(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace

std::u16string oneDecimal(double value) { return fixed(value, 1); }
std::u16string fiveDecimals(double value) { return fixed(value, 5); }
// The dash keeps a missing value apart from a measured "0.0".
std::u16string oneDecimal(const std::optional<double>& value) { return value ? oneDecimal(*value) : u"-"; }
std::u16string integer(std::int64_t value) { return platform::asciiToUtf16(std::to_string(value)); }
std::u16string integer(const std::optional<std::int64_t>& value) { return value ? integer(*value) : u"-"; }
// Only an absent text becomes a dash; one that is present but empty stays empty.
std::u16string textOrDash(const std::optional<std::u16string>& text) { return text ? *text : u"-"; }
std::u16string onOff(bool value) { return value ? u"on" : u"off"; }

std::u16string fontDisplayName(const EditorFontChoice& choice) {
  switch (choice.kind()) {
    case EditorFontChoice::Kind::newYork: return u"System Font";
    case EditorFontChoice::Kind::charter: return u"Charter";
    case EditorFontChoice::Kind::avenirNext: return u"Avenir Next";
    case EditorFontChoice::Kind::palatino: return u"Palatino";
    case EditorFontChoice::Kind::openDyslexic: return u"OpenDyslexic";
    case EditorFontChoice::Kind::custom: return choice.customFontName();
  }
  // Reached only if the kind holds a value outside the cases above.
  return u"System Font";
}

std::u16string truncatedPoints(double size) {
  // A NaN or out-of-range size would be undefined to convert; such a setting never reaches here
  // through the store's clamp, so it prints as 0.
  if (!(size > -9e15 && size < 9e15)) return u"0";
  // The cast drops the fraction toward zero: 16.9 prints as 16.
  return integer(static_cast<std::int64_t>(size));
}

// The second number is the end, one past the last unit: location 10 and length 5 give
// "10-15(len:5)", and a bare caret gives "10-10(len:0)".
std::u16string selectionForm(platform::Range16 range) {
  return integer(range.location) + u"-" + integer(range.location + range.length) + u"(len:" + integer(range.length) +
         u")";
}

std::u16string keyClassWord(LatencyKeyClass keyClass) { return platform::asciiToUtf16(toRaw(keyClass)); }

std::u16string scopeWord(const std::optional<LatencyStylePassScope>& scope) {
  return scope ? platform::asciiToUtf16(toRaw(*scope)) : u"-";
}

std::u16string warningWord(const std::optional<double>& totalObservedMS) {
  if (!totalObservedMS) return u"";
  // The higher limit is tested first, or 120 would stop at "50ms+". Both limits are inclusive, and
  // 49.9 gives no warning.
  if (*totalObservedMS >= 100) return u"100ms+";
  if (*totalObservedMS >= 50) return u"50ms+";
  return u"";
}

std::u16string flagWords(const LatencySample& sample) { return platform::asciiToUtf16(workKindsLabel(sample)); }

void Lines::add(std::u16string_view line) {
  // A flag is used because the text may still be empty after a first blank line: adding "" and
  // then "a" must give a newline before the "a". No newline follows the last line.
  if (!first_) text_.push_back(u'\n');
  first_ = false;
  text_.append(line);
}

void Lines::add(std::string_view asciiLine) { add(std::u16string_view(platform::asciiToUtf16(asciiLine))); }

std::u16string tabbed(std::initializer_list<std::u16string_view> cells) {
  std::u16string line;
  bool first = true;
  for (std::u16string_view cell : cells) {
    // The separator depends on position, not content, so empty cells keep their column: "a", ""
    // and "b" give two tabs between a and b.
    if (!first) line.push_back(u'\t');
    first = false;
    line.append(cell);
  }
  return line;
}

}  // namespace wrenloft::report_text
