#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/editor_font_choice.h"
#include "model/latency_records.h"
#include "platform/unicode/range16.h"

// The text forms the diagnostic reports and the latency inspector share. Numbers ignore the
// process locale: a report reads the same whatever LC_ALL the toolkit set.
namespace wrenloft::report_text {

// "%.1f" and "%.5f".
std::u16string oneDecimal(double value);
std::u16string fiveDecimals(double value);
// One decimal, or "-" when absent.
std::u16string oneDecimal(const std::optional<double>& value);
std::u16string integer(std::int64_t value);
std::u16string integer(const std::optional<std::int64_t>& value);
// The text itself, or "-" when absent.
std::u16string textOrDash(const std::optional<std::u16string>& text);
std::u16string onOff(bool value);

// "System Font", "Charter", "Avenir Next", "Palatino", "OpenDyslexic", or a custom font's name.
std::u16string fontDisplayName(const EditorFontChoice& choice);
// The point size with its fraction dropped.
std::u16string truncatedPoints(double size);
// "<location>-<end>(len:<length>)".
std::u16string selectionForm(platform::Range16 range);

std::u16string keyClassWord(LatencyKeyClass keyClass);
// The scope's word, or "-" when absent.
std::u16string scopeWord(const std::optional<LatencyStylePassScope>& scope);
// "100ms+", "50ms+" or empty, from the exact total.
std::u16string warningWord(const std::optional<double>& totalObservedMS);
// "spell,subs,layout,scroll" for the flags that are set, "-" when none is.
std::u16string flagWords(const LatencySample& sample);

// A report under construction: lines joined by line feeds, none after the last.
class Lines {
 public:
  void add(std::u16string_view line);
  void add(std::string_view asciiLine);
  std::u16string take() { return std::move(text_); }

 private:
  std::u16string text_;
  bool first_ = true;
};

// Joins cells with tabs.
std::u16string tabbed(std::initializer_list<std::u16string_view> cells);

}  // namespace wrenloft::report_text
