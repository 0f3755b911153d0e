#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/editor_font_choice.h"
#include "model/latency_records.h"

// What the latency inspector shows, as plain text: the cells of its tables and its summary tiles.
// Labels, ranges and anchors come from what the writer typed and are never read as markup.
namespace wrenloft::latency_inspector {

inline constexpr std::size_t kKeyPressColumns = 24;
inline constexpr std::size_t kRecentScrollRows = 8;
inline constexpr std::size_t kRecentResizeRows = 6;

struct Column {
  const char16_t* header;
  int width;
  bool trailing;
};
extern const std::array<Column, kKeyPressColumns> kKeyPressTable;
extern const std::array<Column, 6> kRecentScrollTable;
extern const std::array<Column, 5> kRecentResizeTable;

std::array<std::u16string, kKeyPressColumns> keyPressCells(const LatencySample& sample);
// How a key-press row is tinted: by its exact total.
enum class RowTone { primary, orange, red };
RowTone rowTone(const LatencySample& sample);

std::array<std::u16string, 6> recentScrollCells(const LatencyScrollSample& sample);
std::array<std::u16string, 5> recentResizeCells(const LatencyResizeSample& sample);

// "visible 2.3ms", "skipped -", "- -".
std::u16string stylePassText(const std::optional<LatencyStylePassScope>& scope, const std::optional<double>& ms);

struct Tile {
  std::u16string caption;
  std::u16string value;
  bool operator==(const Tile&) const = default;
};

// What the summary tiles read besides the summary.
struct TileInputs {
  LatencySummary summary;
  std::int64_t wordCount = 0;
  std::int64_t characterCount = 0;
  EditorFontChoice fontChoice;
  double fontSize = 0;
  bool isShowingPreview = false;
  bool isAmbientFocusEnabled = false;
  LatencyScrollTelemetry scroll;
  std::optional<LatencyResizeSample> newestResize;
};
// Six rows of tiles, top to bottom.
std::vector<std::vector<Tile>> summaryTiles(const TileInputs& inputs);

// The last `count` entries, newest first.
template <class T>
std::vector<T> newestFirst(const std::vector<T>& list, std::size_t count) {
  const std::size_t shown = std::min(count, list.size());
  return std::vector<T>(list.rbegin(), list.rbegin() + static_cast<std::ptrdiff_t>(shown));
}

}  // namespace wrenloft::latency_inspector
