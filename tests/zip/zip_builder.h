#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::testing {

// One entry as written into both headers. Every field that a malformed archive may need to get
// wrong can be set on its own; left alone, each is derived from the entry's data.
struct ZipBuilderEntry {
  std::string name;
  std::string data;                  // the uncompressed bytes
  std::uint16_t method = 0;          // 0 stored, 8 deflated; anything else is written as given
  std::uint16_t flags = 0;           // general-purpose flags of both headers
  std::uint32_t externalAttributes = 0100644u << 16;

  std::optional<std::string> compressed;        // written instead of the data's own compression
  std::optional<std::uint32_t> crc32;           // both headers
  std::optional<std::uint32_t> uncompressedSize;  // both headers
  std::optional<std::string> localName;
  std::optional<std::uint16_t> localFlags;
  std::optional<std::uint16_t> localMethod;
  std::uint16_t diskNumberStart = 0;
  std::string centralExtra;  // extra fields of the central header
};

// A ZIP archive written byte by byte: local headers with data, the central directory, then the
// end record. No ZIP64, no data descriptors unless an entry's flags ask for bit 3 (then the
// sizes still stand in both headers).
struct ZipBuilder {
  std::vector<ZipBuilderEntry> entries;
  std::string comment;
  std::string betweenDirectoryAndEnd;  // bytes placed before the end record (a ZIP64 record…)
  std::optional<std::uint16_t> recordsOnDisk;
  std::optional<std::uint16_t> totalRecords;
  std::uint16_t diskNumber = 0;

  ZipBuilder& file(std::string name, std::string data, std::uint16_t method = 8);
  ZipBuilder& folder(std::string name);

  std::string build() const;
};

// Raw deflate (no zlib header), as a ZIP entry holds it.
std::string deflateRaw(std::string_view data);
std::uint32_t crc32Of(std::string_view data);

}  // namespace wrenloft::testing
