/*
 * Lists a ZIP archive through libzip and unpacks single entries with zlib. The constructor opens
 * the archive over the caller's bytes and fills entries_ once; extract then uses an index into
 * that list to pull raw bytes, inflate them if needed, and pass each chunk to the consumer while a
 * running CRC is kept. Errors from libzip and zlib all leave through fail, which throws.
 */
#include "platform/archive/zip_reader.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

#include "platform/core/error.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// Raw compressed bytes are pulled from the archive in pieces of this size.
constexpr std::size_t kRawReadSize = 16 * 1024;

constexpr std::uint32_t kUnixFileTypeMask = 0xF000;
constexpr std::uint32_t kUnixSymbolicLink = 0xA000;

// Code page 437 from 0x80 up.
constexpr char16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

[[noreturn]] void fail(int code, const std::string& what) {
  throw Error(ErrorDomain::archive, code, "Could not read the ZIP archive: " + what);
}

// The message is copied into a string before zip_error_fini, which frees the text that
// zip_error_strerror returned.
[[noreturn]] void failWith(zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  const std::string message = zip_error_strerror(error);
  zip_error_fini(error);
  fail(code, message);
}

// Closes an open entry on every path out of an extraction.
struct OpenEntry {
  zip_file_t* file;
  ~OpenEntry() { zip_fclose(file); }
};

// Negative window bits select raw deflate data without a zlib header or trailer, which is how ZIP
// stores it. ready keeps inflateEnd away from a stream that never started.
struct Inflater {
  z_stream stream{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

}  // namespace

// Owns the libzip handle. zip_discard closes it without writing anything, and because archive_ is
// built before the constructor body runs, the handle is also released when that body throws.
struct ZipReader::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip != nullptr) zip_discard(zip);
  }
};

// Without the flag every byte becomes exactly one UTF-16 unit: 0x41 stays "A", while 0x82 reads
// table slot 2, 0x00E9, and becomes "é".
std::string zipHeaderNameText(std::string_view nameBytes, std::uint32_t generalPurposeFlags) {
  constexpr std::uint32_t kLanguageEncodingFlag = 0x0800;
  if (generalPurposeFlags & kLanguageEncodingFlag) return isValidUtf8(nameBytes) ? std::string(nameBytes) : std::string();
  std::u16string text;
  text.reserve(nameBytes.size());
  for (const char byte : nameBytes) {
    const auto value = static_cast<unsigned char>(byte);
    text.push_back(value < 0x80 ? static_cast<char16_t>(value) : kCodePage437High[value - 0x80]);
  }
  return utf16ToUtf8(text);
}

// zlib takes a 32-bit length, so longer input goes in pieces. Feeding two chunks in turn gives the
// same value as feeding them joined, which extract relies on; empty input returns crc unchanged.
std::uint32_t zipCrc32(std::string_view bytes, std::uint32_t crc) {
  uLong value = crc;
  while (!bytes.empty()) {
    const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT_MAX));
    value = ::crc32(value, reinterpret_cast<const Bytef*>(bytes.data()), piece);
    bytes.remove_prefix(piece);
  }
  return static_cast<std::uint32_t>(value);
}

ZipReader::ZipReader(std::string_view archive) : archive_(std::make_unique<Archive>()) {
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the buffer, which stays the caller's.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (source == nullptr) failWith(&error);
  archive_->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive_->zip == nullptr) {
    // libzip takes over the source only when the open succeeds, so on failure it must be freed
    // here.
    zip_source_free(source);
    failWith(&error);
  }
  zip_error_fini(&error);

  const zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
  if (count < 0) fail(ZIP_ER_INTERNAL, "the entry count is unreadable");
  entries_.reserve(static_cast<std::size_t>(count));
  for (zip_int64_t index = 0; index < count; ++index) {
    const auto at = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_->zip, at, ZIP_FL_ENC_STRICT, &stat) != 0) {
      fail(zip_error_code_zip(zip_get_error(archive_->zip)), zip_strerror(archive_->zip));
    }
    ZipEntry entry;
    // An undecodable name leaves the path empty but the entry is still added: positions in
    // entries_ must equal libzip's own indexes, because extract uses one number for both.
    if ((stat.valid & ZIP_STAT_NAME) && stat.name != nullptr && isValidUtf8(stat.name)) entry.path = stat.name;
    entry.uncompressedSize = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.crc32 = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_->zip, at, 0, &system, &attributes) != 0) attributes = 0;
    // The upper 16 bits hold the Unix mode: attributes of 0xA1FF0000 give 0xA1FF, masked to
    // 0xA000, a symbolic link. This test comes first, so a link whose name ends in a slash is
    // still a link.
    if (((attributes >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink) {
      entry.kind = ZipEntryKind::symbolicLink;
    } else if (entry.path.ends_with('/')) {
      entry.kind = ZipEntryKind::folder;
    }
    entries_.push_back(std::move(entry));
  }
}

ZipReader::~ZipReader() = default;

std::uint32_t ZipReader::extract(std::size_t index, std::size_t chunkSize, const Consumer& consumer) const {
  if (index >= entries_.size()) fail(ZIP_ER_INVAL, "no entry at that index");
  if (chunkSize == 0) fail(ZIP_ER_INVAL, "a zero chunk size");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_->zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_METHOD)) {
    fail(zip_error_code_zip(zip_get_error(archive_->zip)), zip_strerror(archive_->zip));
  }
  const zip_uint16_t method = stat.comp_method;
  if (method != ZIP_CM_STORE && method != ZIP_CM_DEFLATE) fail(ZIP_ER_COMPNOTSUPP, "unsupported compression method");

  // The raw bytes: inflating and checking them is ours, so a bomb is stopped chunk by chunk.
  zip_file_t* file = zip_fopen_index(archive_->zip, index, ZIP_FL_COMPRESSED);
  if (file == nullptr) fail(zip_error_code_zip(zip_get_error(archive_->zip)), zip_strerror(archive_->zip));
  OpenEntry open{file};

  // A stored entry's chunks go straight from this buffer to the consumer, so it must hold a whole
  // chunk. With a chunk size of 1000 it is still 16384 bytes, and the limit given to readRaw keeps
  // each chunk to 1000.
  std::string raw(std::max(kRawReadSize, method == ZIP_CM_STORE ? chunkSize : kRawReadSize), '\0');
  auto readRaw = [&](std::size_t limit) -> std::size_t {
    const zip_int64_t count = zip_fread(file, raw.data(), std::min(limit, raw.size()));
    if (count < 0) fail(zip_error_code_zip(zip_file_get_error(file)), zip_file_strerror(file));
    return static_cast<std::size_t>(count);
  };

  std::uint32_t crc = 0;
  if (method == ZIP_CM_STORE) {
    while (const std::size_t count = readRaw(chunkSize)) {
      const std::string_view chunk(raw.data(), count);
      crc = zipCrc32(chunk, crc);
      consumer(chunk);
    }
    return crc;
  }

  Inflater inflater;
  if (!inflater.ready) fail(ZIP_ER_MEMORY, "the decompressor could not start");
  z_stream& stream = inflater.stream;
  // Reused for every chunk, so the view a consumer receives is valid only during that call.
  std::string out(chunkSize, '\0');
  bool inputDone = false;
  for (;;) {
    // Refill only when the input is used up: next_in points into raw, and reading earlier would
    // overwrite bytes not yet inflated.
    if (stream.avail_in == 0 && !inputDone) {
      const std::size_t count = readRaw(raw.size());
      inputDone = count == 0;
      stream.next_in = reinterpret_cast<Bytef*>(raw.data());
      stream.avail_in = static_cast<uInt>(count);
    }
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(chunkSize, UINT_MAX));
    const int result = ::inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible this time, so the loop goes on; the
    // truncation test below ends it when no more input can come.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      fail(ZIP_ER_COMPRESSED_DATA, "corrupt compressed data");
    }
    // With a chunk size of 4096 and 1096 bytes of space left, 3000 bytes were produced.
    const std::size_t produced = chunkSize - stream.avail_out;
    if (produced > 0) {
      const std::string_view chunk(out.data(), produced);
      crc = zipCrc32(chunk, crc);
      consumer(chunk);
    }
    // Tested after the delivery above, since the call that reports the end can also produce the
    // last bytes.
    if (result == Z_STREAM_END) return crc;
    // Without this test an entry cut off before its end marker would loop forever.
    if (produced == 0 && stream.avail_in == 0 && inputDone) {
      fail(ZIP_ER_COMPRESSED_DATA, "truncated compressed data");
    }
  }
}

}  // namespace wrenloft::platform
