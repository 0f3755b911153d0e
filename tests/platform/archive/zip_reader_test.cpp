/*
 * Builds ZIP archives in memory with ZipBuilder, opens them with ZipReader and checks the listing,
 * the extracted bytes, the name decoding and the kind of error raised. Special cases come from
 * changing the newest builder entry before build(), so a header can disagree with the data behind
 * it. Wherever an entry is extracted, the archive string is a local declared before the reader, so
 * its bytes outlive the extraction.
 */
#include "platform/archive/zip_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "zip/zip_builder.h"

namespace wrenloft::platform {
namespace {

using testing::ZipBuilder;
using testing::crc32Of;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Everything an extraction delivered, with the largest chunk seen.
struct Collected {
  std::string bytes;
  std::size_t largestChunk = 0;
  std::uint32_t crc = 0;
};

// The checksum kept here is the one extract() returns, not one computed from the collected bytes,
// so comparing it with crc32Of() tests the reader itself.
Collected extractAll(const ZipReader& reader, std::size_t index, std::size_t chunkSize) {
  Collected collected;
  collected.crc = reader.extract(index, chunkSize, [&](std::string_view chunk) {
    collected.bytes += chunk;
    collected.largestChunk = std::max(collected.largestChunk, chunk.size());
  });
  return collected;
}

// Only Error is caught; another exception type leaves the helper and fails the test. When nothing
// is thrown, ADD_FAILURE records that without stopping, and the posix result also differs from the
// archive domain the callers expect.
ErrorDomain errorDomainOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.domain();
  }
  ADD_FAILURE() << "no error";
  return ErrorDomain::posix;
}

TEST(ZipReader, ListsEntriesInDirectoryOrderWithTheirKinds) {
  ZipBuilder builder;
  builder.file("b.txt", "stored text", 0).folder("js/").file("js/a.js", repeated("var x = 1;\n", 5000));
  // The upper 16 bits hold a Unix mode: octal 0120000 is the symbolic link type and 0777 the
  // permissions. back() is the entry just added.
  builder.file("link", "target", 0).entries.back().externalAttributes = 0120777u << 16;
  builder.file("dos.txt", "x", 0).entries.back().externalAttributes = 0;  // upper half left at 0
  const std::string archive = builder.build();
  const ZipReader reader(archive);

  // Comparing whole vectors checks the order as well. The sizes are uncompressed: 11 bytes times
  // 5000 gives 55000, and the link's 6 is the length of its target path.
  const std::vector<ZipEntry> expected = {
      {"b.txt", ZipEntryKind::file, 11, crc32Of("stored text")},
      {"js/", ZipEntryKind::folder, 0, 0},
      {"js/a.js", ZipEntryKind::file, 55000, crc32Of(repeated("var x = 1;\n", 5000))},
      {"link", ZipEntryKind::symbolicLink, 6, crc32Of("target")},
      {"dos.txt", ZipEntryKind::file, 1, crc32Of("x")},
  };
  EXPECT_EQ(reader.entries(), expected);
}

TEST(ZipReader, ExtractsStoredAndDeflatedEntriesInBoundedChunks) {
  const std::string text = repeated("The quick brown fox. ", 4000);  // 84,000 bytes
  ZipBuilder builder;
  builder.file("stored", text, 0).file("deflated", text, 8).file("empty", "", 8);
  const std::string archive = builder.build();
  const ZipReader reader(archive);
  // 84,000 bytes at 16,384 per chunk need at least six deliveries, so the text has to be joined
  // correctly across chunk borders for both methods.
  for (std::size_t index : {0u, 1u}) {
    const Collected collected = extractAll(reader, index, 16384);
    EXPECT_EQ(collected.bytes, text) << index;
    EXPECT_LE(collected.largestChunk, 16384u) << index;
    EXPECT_EQ(collected.crc, crc32Of(text)) << index;
  }
  EXPECT_EQ(extractAll(reader, 2, 16384).bytes, "");
  // Equality, not just an upper limit: at least one chunk must be filled to the requested size.
  EXPECT_EQ(extractAll(reader, 1, 1000).largestChunk, 1000u);
}

TEST(ZipReader, ReportsTheCrcOfWhatItDeliveredNotWhatTheHeaderSays) {
  ZipBuilder builder;
  // Only the declared checksum is altered. Extraction still succeeds, so a caller that wants to
  // detect the mismatch has to compare the two values.
  builder.file("a", "payload", 8).entries.back().crc32 = 0x12345678;
  const std::string archive = builder.build();
  const ZipReader reader(archive);
  EXPECT_EQ(reader.entries()[0].crc32, 0x12345678u);
  EXPECT_EQ(extractAll(reader, 0, 16384).crc, crc32Of("payload"));
}

TEST(ZipReader, ConsumerErrorsEndTheExtractionUnchanged) {
  ZipBuilder builder;
  builder.file("a", repeated("x", 100000), 8);
  const std::string archive = builder.build();
  const ZipReader reader(archive);
  int chunks = 0;
  // 100,000 bytes would take at least seven chunks; the throw in the second call must stop the
  // rest and arrive with its own type, not wrapped in Error.
  EXPECT_THROW(reader.extract(0, 16384,
                              [&](std::string_view) {
                                if (++chunks == 2) throw std::invalid_argument("stop");
                              }),
               std::invalid_argument);
  EXPECT_EQ(chunks, 2);
}

TEST(ZipReader, DecodesNamesByTheLanguageFlag) {
  ZipBuilder builder;
  builder.file("caf\x82", "a", 0);                                   // code page 437
  builder.file("caf\xC3\xA9", "b", 0).entries.back().flags = 0x0800;  // UTF-8
  const std::string archive = builder.build();
  const ZipReader reader(archive);
  EXPECT_EQ(reader.entries()[0].path, "caf\xC3\xA9");
  EXPECT_EQ(reader.entries()[1].path, "caf\xC3\xA9");

  // The header's own name, as the ZIP format defines its two encodings.
  EXPECT_EQ(zipHeaderNameText("caf\x82", 0), "caf\xC3\xA9");
  // In code page 437, 0xE1 is the sharp s (U+00DF) and 0xFF the no-break space (U+00A0); each
  // becomes two bytes in UTF-8.
  EXPECT_EQ(zipHeaderNameText("\xE1\xFF", 0), "\xC3\x9F\xC2\xA0");
  EXPECT_EQ(zipHeaderNameText("a\x01\x7F", 0), "a\x01\x7F");  // controls stay controls
  EXPECT_EQ(zipHeaderNameText("caf\xC3\xA9", 0x0800), "caf\xC3\xA9");
  EXPECT_EQ(zipHeaderNameText("caf\x82", 0x0800), "");  // flagged, but no UTF-8
}

TEST(ZipReader, ItsOwnFailuresAreArchiveErrors) {
  ZipBuilder corrupt;
  // The low three bits of 0xFF announce a final deflate block of the reserved type 3, which no
  // decoder can accept.
  corrupt.file("a", "some text", 8).entries.back().compressed = std::string("\xFF\xFF\xFF\xFF", 4);
  ZipBuilder truncated;
  const std::string whole = testing::deflateRaw(repeated("abc", 1000));
  truncated.file("a", repeated("abc", 1000), 8).entries.back().compressed = whole.substr(0, whole.size() / 2);
  ZipBuilder method;
  method.file("a", "text", 12);
  method.entries.back().compressed = "text";
  for (const ZipBuilder* builder : {&corrupt, &truncated, &method}) {
    const std::string archive = builder->build();
    // Opened outside errorDomainOf, so a throw here would fail the test: these three archives must
    // list normally and fail only when extracted.
    const ZipReader reader(archive);
    EXPECT_EQ(errorDomainOf([&] { extractAll(reader, 0, 16384); }), ErrorDomain::archive) << builder->entries[0].method;
  }
  EXPECT_EQ(errorDomainOf([] { ZipReader reader("not a zip archive at all, just some text"); }), ErrorDomain::archive);
  // libzip refuses a name that claims UTF-8 and is not, before anything is listed.
  ZipBuilder badName;
  badName.file("caf\xE9", "c", 0).entries.back().flags = 0x0800;
  EXPECT_EQ(errorDomainOf([&] { ZipReader reader(badName.build()); }), ErrorDomain::archive);
  EXPECT_TRUE(ZipReader("").entries().empty());  // no bytes reads as no entries
}

}  // namespace
}  // namespace wrenloft::platform
