#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

enum class ZipEntryKind { file, folder, symbolicLink };

// One entry of a ZIP archive's central directory.
struct ZipEntry {
  // As libzip gives it: UTF-8 when the language-encoding flag is set, else code page 437 with its
  // graphic forms of the control bytes, converted to UTF-8; empty when it cannot be decoded.
  // Where the central header carries a Unicode Path extra field, libzip takes the name from that
  // field, not from the header; zipHeaderNameText gives the header's own name.
  std::string path;
  ZipEntryKind kind = ZipEntryKind::file;
  std::uint64_t uncompressedSize = 0;
  std::uint32_t crc32 = 0;

  bool operator==(const ZipEntry&) const = default;
};

// Reads a ZIP archive held in memory, read-only. The directory is listed by libzip; the entry
// data is handed over raw and inflated here in bounded chunks, so a consumer sees every chunk
// before the next one is made and can stop an entry that inflates past what it declared. Every
// failure of the reader itself throws platform::Error (ErrorDomain::archive).
class ZipReader {
 public:
  // Receives the uncompressed bytes in order, at most `chunkSize` at a time. Whatever it throws
  // ends the extraction and reaches the caller unchanged.
  using Consumer = std::function<void(std::string_view chunk)>;

  // The archive bytes must outlive the reader; they are not copied.
  explicit ZipReader(std::string_view archive);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // The entries in central-directory order.
  const std::vector<ZipEntry>& entries() const { return entries_; }

  // Extracts entry `index`, stored or deflated, into `consumer` and returns the CRC-32 of the
  // bytes delivered. Comparing it with the entry's CRC-32 is the caller's business.
  std::uint32_t extract(std::size_t index, std::size_t chunkSize, const Consumer& consumer) const;

 private:
  struct Archive;
  std::unique_ptr<Archive> archive_;
  std::vector<ZipEntry> entries_;
};

// The text of an entry name exactly as its header holds it: the bytes as UTF-8 when the
// language-encoding flag (general-purpose bit 11) is set, empty when they are not valid UTF-8;
// else code page 437, its bytes below 0x80 read as ASCII (control characters stay controls).
std::string zipHeaderNameText(std::string_view nameBytes, std::uint32_t generalPurposeFlags);

// The CRC-32 of `bytes` continued from `crc` (0 to start).
std::uint32_t zipCrc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace wrenloft::platform
