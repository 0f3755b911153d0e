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

[[noreturn]] void fail(int code, const std::string& what) {
  throw Error(ErrorDomain::archive, code, "Could not read the ZIP archive: " + what);
}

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

struct Inflater {
  z_stream stream{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

}  // namespace

struct ZipReader::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip != nullptr) zip_discard(zip);
  }
};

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
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (source == nullptr) failWith(&error);
  archive_->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive_->zip == nullptr) {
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
    if ((stat.valid & ZIP_STAT_NAME) && stat.name != nullptr && isValidUtf8(stat.name)) entry.path = stat.name;
    entry.uncompressedSize = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.crc32 = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_->zip, at, 0, &system, &attributes) != 0) attributes = 0;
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
  std::string out(chunkSize, '\0');
  bool inputDone = false;
  for (;;) {
    if (stream.avail_in == 0 && !inputDone) {
      const std::size_t count = readRaw(raw.size());
      inputDone = count == 0;
      stream.next_in = reinterpret_cast<Bytef*>(raw.data());
      stream.avail_in = static_cast<uInt>(count);
    }
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(chunkSize, UINT_MAX));
    const int result = ::inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      fail(ZIP_ER_COMPRESSED_DATA, "corrupt compressed data");
    }
    const std::size_t produced = chunkSize - stream.avail_out;
    if (produced > 0) {
      const std::string_view chunk(out.data(), produced);
      crc = zipCrc32(chunk, crc);
      consumer(chunk);
    }
    if (result == Z_STREAM_END) return crc;
    if (produced == 0 && stream.avail_in == 0 && inputDone) {
      fail(ZIP_ER_COMPRESSED_DATA, "truncated compressed data");
    }
  }
}

}  // namespace wrenloft::platform
