/*
 * Writes a ZIP archive field by field, so tests can produce both well-formed and deliberately
 * inconsistent ones. Entries are collected first, and build then makes one pass over them, filling
 * the local headers with their data and the central directory side by side. The directory is
 * appended afterwards, followed by the end record. Values left unset are derived from the entry's
 * data.
 */
#include "zip/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace wrenloft::testing {
namespace {

void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The low half goes first, giving little-endian order: 0x04034b50 is written as the bytes 50 4B 03
// 04.
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::uint32_t crc32Of(std::string_view data) {
  return static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string deflateRaw(std::string_view data) {
  z_stream stream{};
  // Negative window bits make zlib leave out its header and checksum, which a ZIP entry does not
  // carry.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // The bound leaves room for the whole result, so a single deflate call with Z_FINISH can reach
  // the end of the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  return out;
}

ZipBuilder& ZipBuilder::file(std::string name, std::string data, std::uint16_t method) {
  ZipBuilderEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  entry.method = method;
  entries.push_back(std::move(entry));
  return *this;
}

ZipBuilder& ZipBuilder::folder(std::string name) {
  ZipBuilderEntry entry;
  entry.name = std::move(name);
  // The upper 16 bits hold the Unix mode, here a directory with permissions 755. The name is
  // stored as given, with no slash added.
  entry.externalAttributes = 040755u << 16;
  entries.push_back(std::move(entry));
  return *this;
}

std::string ZipBuilder::build() const {
  std::string out;
  std::string directory;
  for (const ZipBuilderEntry& entry : entries) {
    // Replacement bytes change only the payload and its size; the checksum and uncompressed size
    // still come from data unless they are set too.
    const std::string payload =
        entry.compressed ? *entry.compressed : (entry.method == 8 ? deflateRaw(entry.data) : entry.data);
    const std::uint32_t crc = entry.crc32.value_or(crc32Of(entry.data));
    const std::uint32_t size = entry.uncompressedSize.value_or(static_cast<std::uint32_t>(entry.data.size()));
    const std::string& localName = entry.localName ? *entry.localName : entry.name;
    // Must be taken before the local header is written, since the directory points to its start. A
    // first entry named "a" with 3 stored bytes takes 30 + 1 + 3 bytes, so the second offset is
    // 34.
    const auto offset = static_cast<std::uint32_t>(out.size());

    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, entry.localFlags.value_or(entry.flags));
    put16(out, entry.localMethod.value_or(entry.method));
    put32(out, 0);  // time and date
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(payload.size()));
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(localName.size()));
    put16(out, 0);
    out += localName;
    out += payload;

    put32(directory, 0x02014b50);
    put16(directory, 0x031E);  // made by Unix
    put16(directory, 20);
    put16(directory, entry.flags);
    put16(directory, entry.method);
    put32(directory, 0);
    put32(directory, crc);
    put32(directory, static_cast<std::uint32_t>(payload.size()));
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(entry.name.size()));
    put16(directory, static_cast<std::uint32_t>(entry.centralExtra.size()));
    put16(directory, 0);  // comment
    put16(directory, entry.diskNumberStart);
    put16(directory, 0);  // internal attributes
    put32(directory, entry.externalAttributes);
    put32(directory, offset);
    directory += entry.name;
    directory += entry.centralExtra;
  }
  // Also read before appending, so it marks where the directory begins. The extra bytes placed
  // after the directory are not counted in the size written below.
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  out += betweenDirectoryAndEnd;
  const auto count = static_cast<std::uint16_t>(entries.size());
  put32(out, 0x06054b50);
  put16(out, diskNumber);
  put16(out, 0);
  put16(out, recordsOnDisk.value_or(count));
  put16(out, totalRecords.value_or(count));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, static_cast<std::uint32_t>(comment.size()));
  out += comment;
  return out;
}

}  // namespace wrenloft::testing
