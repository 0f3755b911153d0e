#include "platform/print/markdown_nesting.h"

#include <cstddef>
#include <vector>

namespace wrenloft::platform {

namespace {

struct Marker {
  std::size_t begin = 0;
  bool quote = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t spacesAt(std::string_view line, std::size_t at, std::size_t most) {
  std::size_t count = 0;
  while (at + count < line.size() && count < most && line[at + count] == ' ') ++count;
  return count;
}

// The container markers a line opens with, and where what follows them begins. Read narrowly
// (blanks only, no tabs; a list marker followed by five blanks or more holds code): a line read
// short of its real nesting is only left as it is.
std::size_t scanMarkers(std::string_view line, std::vector<Marker>& markers) {
  markers.clear();
  std::size_t at = spacesAt(line, 0, 3);
  while (at < line.size()) {
    const char c = line[at];
    if (c == '>') {
      markers.push_back({at, true});
      ++at;
      at += spacesAt(line, at, 4);
      continue;
    }
    std::size_t after = at;
    if (c == '-' || c == '+' || c == '*') {
      after = at + 1;
    } else if (isDigit(c)) {
      while (after < line.size() && after - at < 9 && isDigit(line[after])) ++after;
      if (after >= line.size() || (line[after] != '.' && line[after] != ')')) break;
      ++after;
    } else {
      break;
    }
    const std::size_t blanks = spacesAt(line, after, 5);
    if (blanks == 0) break;
    markers.push_back({at, false});
    if (blanks == 5) return after + 1;
    at = after + blanks;
  }
  return at;
}

// A code fence: three or more backticks or tildes after at most three blanks.
struct Fence {
  char mark = 0;
  std::size_t length = 0;
  std::size_t depth = 0;  // the markers of the line that opened it
};

std::optional<Fence> fenceAt(std::string_view rest) {
  const std::size_t indent = spacesAt(rest, 0, 3);
  if (indent >= rest.size() || (rest[indent] != '`' && rest[indent] != '~')) return std::nullopt;
  Fence fence{rest[indent], 0, 0};
  std::size_t at = indent;
  while (at < rest.size() && rest[at] == fence.mark) {
    ++fence.length;
    ++at;
  }
  if (fence.length < 3) return std::nullopt;
  // A backtick fence's info string holds no backtick (else the line is inline code).
  if (fence.mark == '`' && rest.find('`', at) != std::string_view::npos) return std::nullopt;
  return fence;
}

bool closesFence(std::string_view rest, const Fence& open) {
  const auto fence = fenceAt(rest);
  if (!fence || fence->mark != open.mark || fence->length < open.length) return false;
  const std::size_t end = rest.find(std::string(fence->length, fence->mark));
  for (std::size_t at = end + fence->length; at < rest.size(); ++at) {
    if (rest[at] != ' ' && rest[at] != '\t' && rest[at] != '\r') return false;
  }
  return true;
}

// The markers of the line to drop: past `maxDepth` of their kind, but never the last.
std::vector<std::size_t> markersToDrop(const std::vector<Marker>& markers, int maxDepth) {
  std::vector<std::size_t> drop;
  int quotes = 0;
  int lists = 0;
  for (std::size_t i = 0; i + 1 < markers.size(); ++i) {
    int& kept = markers[i].quote ? quotes : lists;
    if (kept < maxDepth) {
      ++kept;
    } else {
      drop.push_back(i);
    }
  }
  return drop;
}

}  // namespace

std::optional<std::string> flattenedMarkdownNesting(std::string_view utf8, int maxDepth) {
  std::optional<std::string> result;
  std::size_t copied = 0;  // what of `utf8` the result holds so far
  std::optional<Fence> fence;
  std::vector<Marker> markers;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view line = utf8.substr(start, end - start);
    const std::size_t contentAt = scanMarkers(line, markers);
    const std::string_view rest = line.substr(contentAt);
    // A fence ends at its closing line or with the containers it was opened in.
    if (fence && (markers.size() < fence->depth || closesFence(rest, *fence))) {
      fence.reset();
    } else if (!fence) {
      if (auto opened = fenceAt(rest)) {
        fence = opened;
        fence->depth = markers.size();
      }
      const std::vector<std::size_t> drop =
          markers.size() > static_cast<std::size_t>(maxDepth) ? markersToDrop(markers, maxDepth)
                                                               : std::vector<std::size_t>{};
      if (!drop.empty()) {
        if (!result) result.emplace();
        for (const std::size_t i : drop) {
          result->append(utf8.substr(copied, start + markers[i].begin - copied));
          copied = start + markers[i + 1].begin;
        }
      }
    }
    start = end + 1;
  }
  if (result) result->append(utf8.substr(copied));
  return result;
}

}  // namespace wrenloft::platform
