/*
 * Packs named byte strings into an uncompressed ZIP archive built in memory. packageStoredZip
 * first has validateStoredZipShape check the sizes, then writes a header, name and data for each
 * entry, then the central directory and last the end record. The checksums and offsets gathered
 * while writing the entries feed the directory, so both loops must run in the same order.
 * Validation has to come first because the later casts to 16 and 32 bits rely on its limits.
 */
#include "exports/export_zip_container.h"

#include <zlib.h>

#include "exports/export_error.h"

namespace wrenloft {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint16_t kVersion20 = 20;
constexpr uint64_t kLocalHeaderBytes = 30;
constexpr uint64_t kCentralHeaderBytes = 46;
constexpr uint64_t kEndRecordBytes = 22;
// Every entry carries the earliest DOS date, 1980-01-01 00:00: a zero date is no valid day, and a
// fixed one keeps two exports of the same text byte-identical.
constexpr uint16_t kDosTime = 0;
// The year since 1980 sits above bit 8, the month in bits 5 to 8 and the day in the low five: 0, 1
// and 1 give 33.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// The fields a local and a central header share, from "version needed to extract" to the extra
// field length.
void appendSharedHeaderFields(std::string& out, const StoredZipEntry& entry, uint32_t crc) {
  const auto size = static_cast<uint32_t>(entry.bytes.size());
  appendLittleEndianUInt16(out, kVersion20);  // version needed to extract
  appendLittleEndianUInt16(out, 0);           // flags
  appendLittleEndianUInt16(out, 0);           // method: stored
  appendLittleEndianUInt16(out, kDosTime);
  appendLittleEndianUInt16(out, kDosDate);
  appendLittleEndianUInt32(out, crc);
  // Compressed size, then uncompressed size; they are equal because the data is stored as it is.
  appendLittleEndianUInt32(out, size);
  appendLittleEndianUInt32(out, size);
  appendLittleEndianUInt16(out, static_cast<uint16_t>(entry.name.size()));
  appendLittleEndianUInt16(out, 0);  // extra field length
}

void appendLocalHeader(std::string& out, const StoredZipEntry& entry, uint32_t crc) {
  appendLittleEndianUInt32(out, kLocalHeaderSignature);
  appendSharedHeaderFields(out, entry, crc);
}

// `offset` is where the entry's local header starts, counted from the beginning of the archive.
void appendCentralHeader(std::string& out, const StoredZipEntry& entry, uint32_t crc, uint32_t offset) {
  appendLittleEndianUInt32(out, kCentralHeaderSignature);
  appendLittleEndianUInt16(out, kVersion20);  // version made by
  appendSharedHeaderFields(out, entry, crc);
  appendLittleEndianUInt16(out, 0);  // comment length
  appendLittleEndianUInt16(out, 0);  // disk number start
  appendLittleEndianUInt16(out, 0);  // internal attributes
  appendLittleEndianUInt32(out, 0);  // external attributes
  appendLittleEndianUInt32(out, offset);
}

}  // namespace

void appendLittleEndianUInt16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void appendLittleEndianUInt32(std::string& out, uint32_t value) {
  // The low byte goes first whatever the machine's own byte order: 0x04034B50 is written as 50 4B
  // 03 04, the "PK" that opens a ZIP file.
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t crc32OfData(const std::string& bytes) {
  // The inner call with Z_NULL yields the starting value. crc32_z takes the length as a size_t, so
  // it is not cut to a 32-bit count.
  return static_cast<uint32_t>(
      crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// Needs only the lengths, so the limits can be tested without any data at hand. Throws ExportError
// at the first one exceeded.
void validateStoredZipShape(const std::vector<StoredZipEntryShape>& entries) {
  if (entries.size() > kStoredZipMaxEntries) {
    throw ExportError("The archive would hold " + std::to_string(entries.size()) +
                      " entries; a ZIP archive without ZIP64 holds at most " +
                      std::to_string(kStoredZipMaxEntries) + ".");
  }
  const auto tooLarge = [](const std::string& what) {
    return ExportError("The archive is too large: " + what + " would reach 4 GiB, the limit of a ZIP archive without ZIP64.");
  };
  uint64_t offset = 0;
  uint64_t directory = 0;
  for (const auto& entry : entries) {
    if (entry.nameBytes > 0xFFFF) throw ExportError("An archive entry name is longer than 65,535 bytes.");
    if (entry.dataBytes > kStoredZipMaxField32) throw tooLarge("an entry");
    // Tested before this entry is added, since `offset` is still the position of its own header. A
    // 5-byte name with 100 bytes of data then moves `offset` on by 135 and `directory` by 51.
    if (offset > kStoredZipMaxField32) throw tooLarge("an entry's offset");
    offset += kLocalHeaderBytes + entry.nameBytes + entry.dataBytes;
    directory += kCentralHeaderBytes + entry.nameBytes;
  }
  // The whole-archive test below would catch these two cases as well; testing them first lets the
  // message name the part that is too large.
  if (offset > kStoredZipMaxField32) throw tooLarge("the central directory's offset");
  if (directory > kStoredZipMaxField32) throw tooLarge("the central directory");
  if (offset + directory + kEndRecordBytes > kStoredZipMaxField32) throw tooLarge("the archive");
}

std::string packageStoredZip(const std::vector<StoredZipEntry>& entries) {
  std::vector<StoredZipEntryShape> shapes;
  shapes.reserve(entries.size());
  uint64_t total = kEndRecordBytes;
  for (const auto& entry : entries) {
    shapes.push_back({entry.name.size(), entry.bytes.size()});
    // The name counts twice, once after each header. One entry with a 5-byte name and 100 bytes of
    // data makes 22 + 30 + 46 + 10 + 100 = 208 bytes.
    total += kLocalHeaderBytes + kCentralHeaderBytes + 2 * entry.name.size() + entry.bytes.size();
  }
  // Throws before the archive's memory is reserved.
  validateStoredZipShape(shapes);

  std::string archive;
  archive.reserve(total);
  std::vector<uint32_t> crcs;
  std::vector<uint32_t> offsets;
  crcs.reserve(entries.size());
  offsets.reserve(entries.size());
  for (const auto& entry : entries) {
    crcs.push_back(crc32OfData(entry.bytes));
    // Must be read before the local header is appended, as the directory points to the header's
    // first byte.
    offsets.push_back(static_cast<uint32_t>(archive.size()));
    appendLocalHeader(archive, entry, crcs.back());
    archive += entry.name;
    archive += entry.bytes;
  }

  const auto directoryOffset = static_cast<uint32_t>(archive.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    appendCentralHeader(archive, entries[i], crcs[i], offsets[i]);
    archive += entries[i].name;
  }
  // Has to be taken before the end record is appended, which is no part of the directory.
  const auto directorySize = static_cast<uint32_t>(archive.size() - directoryOffset);
  const auto count = static_cast<uint16_t>(entries.size());

  appendLittleEndianUInt32(archive, kEndRecordSignature);
  appendLittleEndianUInt16(archive, 0);  // this disk
  appendLittleEndianUInt16(archive, 0);  // disk of the central directory
  // Entries on this disk, then entries in total: the same number, as the archive is a single disk.
  appendLittleEndianUInt16(archive, count);
  appendLittleEndianUInt16(archive, count);
  appendLittleEndianUInt32(archive, directorySize);
  appendLittleEndianUInt32(archive, directoryOffset);
  appendLittleEndianUInt16(archive, 0);  // comment length
  return archive;
}

}  // namespace wrenloft
