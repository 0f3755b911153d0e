/*
 * Checks the stored ZIP writer from three sides: its bytes against the ZIP layout, its archives
 * against the unzip tool, and its limits against shapes too large to build. The layout test walks
 * an archive from the first local header to the end record and carries one running offset through
 * all of it, so a wrong length anywhere upsets every later check. The two read helpers decode the
 * fields without using the writer's own integer functions.
 */
#include "exports/export_zip_container.h"

#include <gtest/gtest.h>

#include "export_test_support.h"
#include "exports/export_error.h"

namespace wrenloft {
namespace {

uint32_t readUInt32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Goes from the highest byte down, so 50 4B 03 04 reads as 0x04034B50. at() throws past the end,
  // so a truncated archive fails the test instead of being read out of bounds.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

uint16_t readUInt16(const std::string& bytes, size_t at) {
  // Without the unsigned casts, a byte of 0x80 or more could be sign-extended and spoil the other
  // half.
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                               (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

TEST(StoredZip, ComputesTheZipCrc32) {
  EXPECT_EQ(crc32OfData(""), 0u);
  EXPECT_EQ(crc32OfData("123456789"), 0xCBF43926u);  // the standard check value
  EXPECT_EQ(crc32OfData("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(StoredZip, AppendsLittleEndianIntegers) {
  std::string out;
  appendLittleEndianUInt16(out, 0x0102);
  appendLittleEndianUInt32(out, 0x06054B50);
  EXPECT_EQ(out, std::string("\x02\x01\x50\x4B\x05\x06", 6));
}

TEST(StoredZip, LaysOutHeadersDirectoryAndEndRecord) {
  // An ordinary entry, one without data and one with a folder in its name. By the sizes below, the
  // local headers start at 0, 40 and 75, the directory at 118 and the end record at 275, for 297
  // bytes in total.
  const std::vector<StoredZipEntry> entries = {{"a.txt", "hello"}, {"empty", ""}, {"dir/b.xml", "<b/>"}};
  const std::string archive = packageStoredZip(entries);

  // Local headers follow one another: offset = previous offset + 30 + name + data.
  size_t offset = 0;
  std::vector<size_t> localOffsets;
  for (const auto& entry : entries) {
    localOffsets.push_back(offset);
    EXPECT_EQ(readUInt32(archive, offset), 0x04034B50u);
    EXPECT_EQ(readUInt16(archive, offset + 4), 20);
    EXPECT_EQ(readUInt16(archive, offset + 8), 0) << "stored";
    EXPECT_EQ(readUInt16(archive, offset + 10), 0) << "time 00:00";
    // A DOS date packs the year since 1980, the month and the day: 0x0021 is year 0, month 1 (1 <<
    // 5) and day 1.
    EXPECT_EQ(readUInt16(archive, offset + 12), 0x0021) << "date 1980-01-01, the earliest valid DOS date";
    EXPECT_EQ(readUInt32(archive, offset + 14), crc32OfData(entry.bytes));
    // Stored data is not compressed, so the compressed and the uncompressed size are the same.
    EXPECT_EQ(readUInt32(archive, offset + 18), entry.bytes.size());
    EXPECT_EQ(readUInt32(archive, offset + 22), entry.bytes.size());
    EXPECT_EQ(readUInt16(archive, offset + 26), entry.name.size());
    // No extra field, so the data begins right after the name, as the next checks assume.
    EXPECT_EQ(readUInt16(archive, offset + 28), 0);
    EXPECT_EQ(archive.substr(offset + 30, entry.name.size()), entry.name);
    EXPECT_EQ(archive.substr(offset + 30 + entry.name.size(), entry.bytes.size()), entry.bytes);
    offset += 30 + entry.name.size() + entry.bytes.size();
  }
  EXPECT_EQ(readUInt32(archive, localOffsets[1] + 14), 0u) << "an empty entry has CRC 0";

  const size_t directoryOffset = offset;
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(readUInt32(archive, offset), 0x02014B50u);
    EXPECT_EQ(readUInt16(archive, offset + 4), 20);
    // Time and date are read as one number here: the low half is the time, 0, and the high half
    // the date, 0x0021.
    EXPECT_EQ(readUInt32(archive, offset + 12), 0x00210000u) << "dated 1980-01-01 00:00, as the local header";
    EXPECT_EQ(readUInt32(archive, offset + 16), crc32OfData(entries[i].bytes));
    // The directory must lead back to the local header, since readers find entries through it.
    EXPECT_EQ(readUInt32(archive, offset + 42), localOffsets[i]);
    EXPECT_EQ(archive.substr(offset + 46, entries[i].name.size()), entries[i].name);
    offset += 46 + entries[i].name.size();
  }

  // The end record is 22 bytes without a comment. An exact total also shows that no directory
  // entry carries extra bytes after its name.
  ASSERT_EQ(archive.size(), offset + 22);
  EXPECT_EQ(archive.substr(offset, 4), std::string("PK\x05\x06", 4));
  EXPECT_EQ(readUInt16(archive, offset + 8), entries.size()) << "entries on this disk";
  EXPECT_EQ(readUInt16(archive, offset + 10), entries.size()) << "entries in total";
  EXPECT_EQ(readUInt32(archive, offset + 12), offset - directoryOffset);
  EXPECT_EQ(readUInt32(archive, offset + 16), directoryOffset);
  EXPECT_EQ(readUInt16(archive, offset + 20), 0);
}

TEST(StoredZip, EndRecordCountsTheRealEntries) {
  for (size_t count : {0u, 1u, 7u}) {
    std::vector<StoredZipEntry> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back({"e" + std::to_string(i), "x"});
    const std::string archive = packageStoredZip(entries);
    // Counted from the back, the 22-byte end record has its total at size - 12 and its count for
    // this disk at size - 14. An archive without entries needs the record too.
    EXPECT_EQ(readUInt16(archive, archive.size() - 12), count);
    EXPECT_EQ(readUInt16(archive, archive.size() - 14), count);
  }
}

TEST(StoredZip, StandardReaderVerifiesEveryEntry) {
  if (!testing::toolAvailable("unzip")) GTEST_SKIP() << "unzip is not installed (scripts/setup installs it)";
  testing::ScratchFolder folder;
  const auto path = folder.path() / "a.zip";
  std::string binary;
  // Every byte value occurs once, so a zero byte that ends the data early or a translated line end
  // would break the CRC.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  testing::writeBytes(path, packageStoredZip({{"one.txt", "first"}, {"bin/all", binary}, {"zero", ""}}));
  // unzip -t unpacks each entry and compares its CRC with the stored one.
  const auto check = testing::runTool("unzip -t " + testing::quoted(path));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
}

TEST(StoredZip, RefusesWhatThePlainFormatCannotHold) {
  const uint64_t fourGiB = uint64_t{1} << 32;
  // A shape holds only the length of the name and the size of the data, so archives of several GiB
  // can be tried without allocating them.
  struct Case {
    const char* name;
    std::vector<StoredZipEntryShape> shapes;
    bool fits;
  };
  // The entry just below the limit leaves 200 bytes for the headers, which take 100: 30 + 1 local,
  // 46 + 1 in the directory and 22 at the end. In the case of 3 GiB and 2 GiB, each entry fits
  // alone and only the sum is too large.
  const std::vector<Case> cases = {
      {"small archive", {{5, 10}, {3, 0}}, true},
      {"entry just below the limit", {{1, kStoredZipMaxField32 - 200}}, true},
      {"entry of 4 GiB", {{1, fourGiB}}, false},
      {"entry whose size is the ZIP64 marker", {{1, 0xFFFFFFFFu}}, false},
      {"archive that outgrows 4 GiB across entries", {{1, 3u << 30}, {1, 2u << 30}}, false},
      {"name longer than 16 bits", {{70000, 1}}, false},
      {"most entries the count holds", std::vector<StoredZipEntryShape>(kStoredZipMaxEntries, {1, 0}), true},
      {"one entry too many", std::vector<StoredZipEntryShape>(kStoredZipMaxEntries + 1, {1, 0}), false},
  };
  for (const auto& c : cases) {
    if (c.fits) {
      EXPECT_NO_THROW(validateStoredZipShape(c.shapes)) << c.name;
    } else {
      try {
        validateStoredZipShape(c.shapes);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << c.name << " was accepted";
      } catch (const ExportError& error) {
        EXPECT_FALSE(error.description().empty()) << c.name;
      }
    }
  }
  // The writer itself must refuse too, not only the check on shapes.
  EXPECT_THROW(packageStoredZip(std::vector<StoredZipEntry>(kStoredZipMaxEntries + 1, {"n", ""})), ExportError);
}

}  // namespace
}  // namespace wrenloft
