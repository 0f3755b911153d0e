/*
 * Adds glyph-to-character entries to the ToUnicode maps of a finished PDF by searching and editing
 * its bytes. A font is found by its PostScript name, its glyph count is checked, and the
 * references lead from its descendant font to the parent and on to the map's stream. Each edit
 * changes the file's length, so it goes together with a correction of the cross-reference table,
 * which lists objects by byte offset.
 */
#include "platform/print/qt/pdf_unicode_map.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace wrenloft::platform {

namespace {

constexpr size_t npos = std::string::npos;

// `at` must stand on the first digit, as from_chars skips no blanks; leading zeros are fine, so
// "0000012345" reads as 12345. `end` receives the index just past the digits. No digits, or a
// number too large, gives nullopt.
std::optional<size_t> readNumber(const std::string& text, size_t at, size_t* end = nullptr) {
  size_t value = 0;
  const auto [next, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || next == text.data() + at) return std::nullopt;
  if (end != nullptr) *end = static_cast<size_t>(next - text.data());
  return value;
}

// The start of the object that holds `position`: the "N 0 obj" line before it.
std::optional<size_t> objectNumberAround(const std::string& pdf, size_t position) {
  const size_t header = pdf.rfind(" 0 obj", position);
  if (header == npos) return std::nullopt;
  const size_t lineStart = pdf.rfind('\n', header);
  if (lineStart == npos) return std::nullopt;
  return readNumber(pdf, lineStart + 1);
}

// The highest CID the font's /W widths array covers, plus one.
std::optional<size_t> widthsCount(const std::string& pdf, size_t from, size_t objectEnd) {
  const size_t open = pdf.find("/W [", from);
  if (open == npos || open > objectEnd) return std::nullopt;
  // The array is read as groups of a first CID and its widths: "0 [500 600] 5 [700]" covers CIDs
  // 0, 1 and 5, which gives 6.
  size_t at = open + 4;
  size_t count = 0;
  while (at < objectEnd) {
    while (at < objectEnd && (pdf[at] == ' ' || pdf[at] == '\n')) ++at;
    if (pdf[at] == ']') return count;
    size_t next = 0;
    const auto start = readNumber(pdf, at, &next);
    if (!start) return std::nullopt;
    at = next;
    while (at < objectEnd && pdf[at] == ' ') ++at;
    // A range of CIDs sharing one width, written without inner brackets, is not read, and the
    // count stays unknown.
    if (pdf[at] != '[') return std::nullopt;
    size_t widths = 0;
    ++at;
    while (at < objectEnd && pdf[at] != ']') {
      if (pdf[at] == ' ' || pdf[at] == '\n') {
        ++at;
        continue;
      }
      if (!readNumber(pdf, at, &next)) return std::nullopt;
      at = next;
      ++widths;
    }
    ++at;
    count = std::max(count, *start + widths);
  }
  return std::nullopt;
}

std::string hex4(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
  return buffer;
}

std::string utf16Hex(char32_t c) {
  // Characters above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which splits
  // into D83D and DE00.
  if (c < 0x10000) return hex4(static_cast<unsigned>(c));
  const char32_t v = c - 0x10000;
  return hex4(0xD800 + static_cast<unsigned>(v >> 10)) + hex4(0xDC00 + static_cast<unsigned>(v & 0x3FF));
}

// Replaces `length` bytes at `position` and moves every cross-reference offset behind them.
bool replaceKeepingCrossReferences(std::string& pdf, size_t position, size_t length, const std::string& text) {
  const size_t startKeyword = pdf.rfind("startxref");
  if (startKeyword == npos) return false;
  size_t numberEnd = 0;
  const auto xref = readNumber(pdf, pdf.find_first_not_of(" \r\n", startKeyword + 9), &numberEnd);
  // The edit must end before the table, since the table's entries are rewritten at offsets that
  // the edit has not yet moved.
  if (!xref || *xref < position + length || pdf.compare(*xref, 4, "xref") != 0) return false;
  const long long delta = static_cast<long long>(text.size()) - static_cast<long long>(length);

  // Subsections of fixed 20-byte entries: "0000012345 00000 n \n".
  size_t at = pdf.find('\n', *xref) + 1;
  while (at < pdf.size() && pdf.compare(at, 7, "trailer") != 0) {
    size_t next = 0;
    // Entries of an earlier subsection may already be rewritten when this fails, so the caller
    // must then discard `pdf`.
    if (!readNumber(pdf, at, &next)) return false;
    const auto count = readNumber(pdf, next + 1, &next);
    if (!count) return false;
    at = pdf.find('\n', next) + 1;
    for (size_t i = 0; i < *count; ++i, at += 20) {
      // Free entries point at no object in the file and keep their value.
      if (at + 20 > pdf.size() || pdf[at + 17] != 'n') continue;
      const auto offset = readNumber(pdf, at);
      // The object being edited starts before `position` and stays put; the ones behind it move.
      if (offset && *offset > position) {
        char buffer[16];
        // Ten digits with leading zeros keep the entry at 20 bytes: 12345 moved by 60 becomes
        // "0000012405".
        std::snprintf(buffer, sizeof buffer, "%010lld", static_cast<long long>(*offset) + delta);
        pdf.replace(at, 10, buffer);
      }
    }
  }
  const size_t numberStart = pdf.find_first_not_of(" \r\n", startKeyword + 9);
  // Edits run from the back of the file to the front, so `numberStart` and `position` are still
  // right when used.
  pdf.replace(numberStart, numberEnd - numberStart, std::to_string(static_cast<long long>(*xref) + delta));
  pdf.replace(position, length, text);
  return true;
}

bool addToFont(std::string& pdf, const PdfFontCharacters& font) {
  // The line feed after the name keeps a font from matching another whose name merely begins the
  // same way.
  const size_t descendant = pdf.find("/Subtype /CIDFontType2\n/BaseFont /" + font.postScriptName + "\n");
  if (descendant == npos) return false;
  const auto descendantNumber = objectNumberAround(pdf, descendant);
  const size_t descendantEnd = pdf.find("endobj", descendant);
  if (!descendantNumber || descendantEnd == npos) return false;
  // An unreadable widths array gives nullopt, which differs from any count and stops here too.
  // With another count the CIDs worked out by the caller could belong to other glyphs.
  if (widthsCount(pdf, descendant, descendantEnd) != font.glyphCount) return false;

  const size_t parent = pdf.find("/DescendantFonts [" + std::to_string(*descendantNumber) + " 0 R]");
  if (parent == npos) return false;
  const size_t mapReference = pdf.find("/ToUnicode ", parent);
  if (mapReference == npos || mapReference > pdf.find("endobj", parent)) return false;
  const auto mapNumber = readNumber(pdf, mapReference + 11);
  if (!mapNumber) return false;

  // The leading line feed keeps object 12 from being found inside "112 0 obj".
  const std::string header = "\n" + std::to_string(*mapNumber) + " 0 obj\n<< /Length ";
  const size_t object = pdf.find(header);
  if (object == npos) return false;
  size_t lengthEnd = 0;
  const size_t lengthStart = object + header.size();
  const auto length = readNumber(pdf, lengthStart, &lengthEnd);
  const std::string streamStart = " >>\nstream\n";
  // A dictionary that holds more than the length, such as a compression filter, is turned down:
  // the stream is edited as plain text.
  if (!length || pdf.compare(lengthEnd, streamStart.size(), streamStart) != 0) return false;
  const size_t content = lengthEnd + streamStart.size();
  const size_t endCmap = pdf.find("endcmap", content);
  if (endCmap == npos || endCmap > content + *length) return false;

  // At most a hundred entries to a block, as the CMap format asks.
  std::string entries;
  // 250 characters make blocks of 100, 100 and 50.
  for (size_t i = 0; i < font.characters.size(); i += 100) {
    const size_t n = std::min<size_t>(100, font.characters.size() - i);
    entries += std::to_string(n) + " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      entries += "<" + hex4(font.characters[k].first) + "> <" + utf16Hex(font.characters[k].second) + ">\n";
    }
    entries += "endbfchar\n";
  }
  // Inserted first, then the length before it, so that each edit's offsets stay right.
  if (!replaceKeepingCrossReferences(pdf, endCmap, 0, entries)) return false;
  // The new number may have more digits, as from 980 to 1040, and then moves the later objects
  // once more.
  return replaceKeepingCrossReferences(pdf, lengthStart, lengthEnd - lengthStart,
                                       std::to_string(*length + entries.size()));
}

}  // namespace

std::string addPdfUnicodeMappings(std::string pdf, const std::vector<PdfFontCharacters>& fonts) {
  for (const auto& font : fonts) {
    if (font.characters.empty()) continue;
    // Work is done on a copy, so a font that fails halfway leaves the bytes, with the fonts
    // already added, as they were.
    std::string patched = pdf;
    if (addToFont(patched, font)) pdf = std::move(patched);
  }
  return pdf;
}

}  // namespace wrenloft::platform
