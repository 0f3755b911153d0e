#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wrenloft {

// One member of a stored ZIP archive: its name (UTF-8 bytes) and its content bytes.
struct StoredZipEntry {
  std::string name;
  std::string bytes;
  bool operator==(const StoredZipEntry&) const = default;
};

// The sizes the format's fields must hold for one entry, checked before any byte is written.
struct StoredZipEntryShape {
  uint64_t nameBytes = 0;
  uint64_t dataBytes = 0;
};

// The most entries the 16-bit count fields hold; 0xFFFF itself marks the larger (ZIP64) form.
inline constexpr uint64_t kStoredZipMaxEntries = 0xFFFE;
// The largest size or offset the 32-bit fields hold; 0xFFFFFFFF itself marks the ZIP64 form.
inline constexpr uint64_t kStoredZipMaxField32 = 0xFFFFFFFE;

// Throws ExportError when an archive of these entries would not fit the plain (non-ZIP64)
// format: too many entries, a name too long, or an entry, offset, directory or archive of 4 GiB.
void validateStoredZipShape(const std::vector<StoredZipEntryShape>& entries);

// The archive bytes: every entry stored uncompressed and dated 1980-01-01 00:00, without extra
// fields, comments or data descriptors, then the central directory and its end record. Throws ExportError when the
// entries do not fit the format (see validateStoredZipShape); otherwise a pure function.
std::string packageStoredZip(const std::vector<StoredZipEntry>& entries);

// The CRC-32 that ZIP uses (reflected polynomial 0xEDB88320).
uint32_t crc32OfData(const std::string& bytes);

void appendLittleEndianUInt16(std::string& out, uint16_t value);
void appendLittleEndianUInt32(std::string& out, uint32_t value);

}  // namespace wrenloft
