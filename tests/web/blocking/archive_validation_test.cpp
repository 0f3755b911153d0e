/*
 * Runs validateExtensionArchive over packages built in memory and compares the exact text of the
 * reason it gives, so rewording a reason in the validator breaks these tables. Most cases start
 * from the valid package and change one thing, either in the ZIP builder through packageWith or in
 * the manifest through manifestWith, so that a single rule answers. The text "no error" stands for
 * an accepted package. The tests follow the data inwards: size and version, ZIP envelope and
 * headers, paths and expanded sizes, then the manifest and the files it names. The last test calls
 * the tag and path checks directly.
 */
#include "web/blocking/archive_validation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/format/json_error.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/package_fixture.h"

namespace wrenloft {
namespace {

using nlohmann::json;
using testing::packageBuilder;
using testing::packageErrorOf;
using testing::validManifest;
using testing::ZipBuilder;
using testing::ZipBuilderEntry;

// Has to agree with the version in the fixture's manifest: a package whose manifest holds another
// version is refused for its identity.
constexpr const char* kVersion = testing::kPackageVersion;

// Turns the outcome into text, so that accepted and refused packages fit the same table. The files
// returned on success are dropped here; tests that need them call the validator themselves.
std::string validate(const std::string& archive) {
  return packageErrorOf([&] { validateExtensionArchive(archive, kVersion); });
}

// The valid package changed by `change`.
std::string packageWith(const std::function<void(ZipBuilder&)>& change) {
  // Each call starts from a fresh builder, so no case sees the change of another. The change runs
  // before the bytes are written and can therefore set header fields that contradict the data.
  ZipBuilder builder = packageBuilder();
  change(builder);
  return builder.build();
}

// Changes the manifest before it is packed, so the ZIP around it stays well formed and a refusal
// comes from a manifest rule.
std::string manifestWith(const std::function<void(json&)>& change) {
  json manifest = validManifest();
  change(manifest);
  return packageBuilder(manifest).build();
}

// Returns the builder's own entry, so a change through it ends up in the built archive. The name
// must match exactly, case included. A missing name throws, so a test whose entry is no longer in
// the fixture stops instead of checking an unchanged package.
ZipBuilderEntry& entryNamed(ZipBuilder& builder, const std::string& name) {
  for (ZipBuilderEntry& entry : builder.entries) {
    if (entry.name == name) return entry;
  }
  throw std::runtime_error("no entry " + name);
}

TEST(ArchiveValidation, TheValidPackageGivesItsFilesAndPassesUnzip) {
  const std::string archive = testing::validPackage();
  const WebBlockingPackageFiles files = validateExtensionArchive(archive, kVersion);
  EXPECT_EQ(files.size(), 31u);  // every file entry, no folder entry
  EXPECT_FALSE(files.contains("js/"));
  EXPECT_EQ(files.at("LICENSE.txt"), "/* LICENSE.txt */\n");
  EXPECT_EQ(json::parse(files.at("manifest.json")), validManifest());
  // The central directory also counts folder entries, so it is compared with all the builder's
  // entries, while the map of files above leaves folders out.
  EXPECT_EQ(readZipCentralDirectory(archive), packageBuilder().entries.size());

  platform::TemporaryFolder folder;
  platform::writeWholeFile(folder.child("package.zip"), archive);
  // A second reader checks that the fixture is a real ZIP and not merely something the validator
  // accepts. It needs unzip on the machine; -t tests the entries without extracting them, and a
  // status of 0 means that it found nothing wrong.
  const std::string command = "unzip -tqq '" + folder.child("package.zip") + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ArchiveValidation, GateAndPreScanRefuseMalformedZipStructure) {
  const std::string valid = testing::validPackage();
  struct Case {
    const char* name;
    std::string archive;
    std::string version;
    std::string reason;
  };
  // Exactly 16 MiB, grown by a stored file that is not part of any rule.
  auto paddedTo = [](std::size_t size) {
    ZipBuilder builder = packageBuilder();
    builder.file("filler.bin", "", 0);
    // The archive is first built with an empty filler to learn its size without the padding. The
    // filler is stored, not compressed, so each byte added to it lengthens the archive by one, and
    // size - base bytes reach the target exactly. The target must not be smaller than the base,
    // since the subtraction is unsigned.
    const std::size_t base = builder.build().size();
    builder.entries.back().data.assign(size - base, 'f');
    return builder.build();
  };
  const std::string padded = paddedTo(kMaxPackageArchiveBytes);
  // Size and version come first, so the empty archive is refused for its size and not its
  // envelope. 21 bytes is one short of the 22 byte end record. The fields starting with "local"
  // change only the local header, which makes it disagree with the central one. For the special
  // files, the upper 16 bits of the external attributes hold the Unix mode: 0120777 is a symbolic
  // link, 0020644 a character device.
  const std::vector<Case> cases = {
      {"empty", "", kVersion, "package size or version"},
      {"one byte too large", paddedTo(kMaxPackageArchiveBytes + 1), kVersion, "package size or version"},
      {"bad version", valid, "2025.1.1.1", "package size or version"},
      {"short", std::string(21, 'P'), kVersion, "ZIP envelope"},
      {"byte after the comment",
       packageWith([](ZipBuilder& b) { b.comment = std::string(100, 'c'); }) + "x", kVersion,
       "ZIP directory envelope/count"},
      {"zero entries", ZipBuilder().build(), kVersion, "ZIP directory envelope/count"},
      {"count mismatch", packageWith([](ZipBuilder& b) { b.recordsOnDisk = 3; }), kVersion,
       "ZIP directory envelope/count"},
      {"multi-disk", packageWith([](ZipBuilder& b) { b.diskNumber = 1; }), kVersion,
       "ZIP directory envelope/count"},
      {"zip64 end record and locator",
       packageWith([](ZipBuilder& b) {
         // Sized like the real records: 4 + 52 = 56 bytes for the ZIP64 end record and 4 + 16 = 20
         // for its locator. These 76 bytes separate the directory from the ordinary end record,
         // which is refused whatever they hold.
         b.betweenDirectoryAndEnd = std::string("PK\x06\x06", 4) + std::string(52, '\0') +
                                    std::string("PK\x06\x07", 4) + std::string(16, '\0');
       }),
       kVersion, "ZIP directory envelope/count"},
      {"encryption flag", packageWith([](ZipBuilder& b) { b.entries[5].flags = 1; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"method 12", packageWith([](ZipBuilder& b) { b.entries[5].method = 12; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"method 14", packageWith([](ZipBuilder& b) { b.entries[5].method = 14; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"local flags differ", packageWith([](ZipBuilder& b) { b.entries[5].localFlags = 0x0800; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"local method differs", packageWith([](ZipBuilder& b) { b.entries[5].localMethod = 0; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"local name differs", packageWith([](ZipBuilder& b) { b.entries[5].localName = "LICENSE.TXT"; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"non-zero disk start", packageWith([](ZipBuilder& b) { b.entries[5].diskNumberStart = 1; }), kVersion,
       "ZIP local/central identity or bounds"},
      {"symbolic link", packageWith([](ZipBuilder& b) { b.file("link", "LICENSE.txt", 0).entries.back().externalAttributes = 0120777u << 16; }),
       kVersion, "ZIP special file"},
      {"device", packageWith([](ZipBuilder& b) { b.entries[5].externalAttributes = 0020644u << 16; }), kVersion,
       "ZIP special file"},
  };
  // Calls the validator directly instead of through validate(), because the version differs in one
  // of the cases.
  for (const Case& c : cases) {
    EXPECT_EQ(packageErrorOf([&] { validateExtensionArchive(c.archive, c.version); }), c.reason) << c.name;
  }
  // Makes sure the padding came out exact; otherwise the acceptance below would say nothing about
  // the limit itself.
  ASSERT_EQ(padded.size(), kMaxPackageArchiveBytes);
  EXPECT_EQ(packageErrorOf([&] { validateExtensionArchive(padded, kVersion); }), "no error");
  // A comment is found as long as it ends the archive; a data descriptor flag in both headers is fine.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { b.comment = std::string(100, 'c'); })), "no error");
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { b.entries[5].flags = 0x0008; })), "no error");
  // Attributes of zero carry no Unix mode at all. That has to pass as an ordinary file, unlike the
  // link and device modes above.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { b.entries[5].externalAttributes = 0; })), "no error");
}

TEST(ArchiveValidation, PreScanFindsHeadersThatRunOutOfBounds) {
  const std::string valid = testing::validPackage();
  // The fixture has no archive comment, so the end record is exactly the last 22 bytes.
  const std::size_t end = valid.size() - 22;
  // Goes through unsigned char, because a plain char may be signed: a byte of 0x90 would turn
  // negative and become a huge offset.
  auto byteAt = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(valid[at])); };
  // The directory's offset is stored low byte first at position 16 of the end record: bytes 34 12
  // 00 give 0x1234. Three of its four bytes are enough, as a package of less than 16 MiB has zero
  // in the fourth.
  const std::size_t directory = byteAt(end + 16) | (byteAt(end + 17) << 8) | (byteAt(end + 18) << 16);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    std::string reason;
  };
  // Every case overwrites bytes in place, so the offsets computed above stay right. In the end
  // record, 12 is the low byte of the directory's size. In a central header, 23, 29 and 45 are the
  // high bytes of the compressed size, the name length and the local header's offset. 0x7F there
  // makes a size or offset of about two billion, or a name of at least 32,512 bytes, without going
  // negative in a signed reading.
  const Case cases[] = {
      {"central signature", [&](std::string& a) { a[directory] = 'X'; }, "ZIP central header"},
      {"directory ends early", [&](std::string& a) { a[end + 12] = static_cast<char>(a[end + 12] - 1); },
       "ZIP directory envelope/count"},
      {"local offset past the directory", [&](std::string& a) { a[directory + 45] = '\x7F'; },
       "ZIP local/central identity or bounds"},
      {"local signature", [&](std::string& a) { a[0] = 'X'; }, "ZIP local/central identity or bounds"},
      {"compressed size into the directory", [&](std::string& a) { a[directory + 23] = '\x7F'; },
       "ZIP local/central identity or bounds"},
      {"name length past the directory", [&](std::string& a) { a[directory + 29] = '\x7F'; },
       "ZIP local/central identity or bounds"},
      {"extra field in the last header",
       [&](std::string& a) {
         // The last central header's comment length grows, so it runs past the end record.
         std::size_t g = directory;
         // Walks to the last central header by stepping over all the others: 46 fixed bytes plus
         // the name, so an 11 byte name moves on by 57. Only the name length is added, so the walk
         // relies on the fixture's headers having no extra field or comment. The masks undo the
         // sign of char.
         for (std::size_t i = 0; i + 1 < packageBuilder().entries.size(); ++i) {
           g += 46 + (a[g + 28] & 0xFF) + ((a[g + 29] & 0xFF) << 8);
         }
         a[g + 32] = 1;
       },
       "ZIP local/central identity or bounds"},
  };
  for (const Case& c : cases) {
    // Damages a copy, so the cases do not add up and the captured offsets always refer to the
    // untouched package.
    std::string archive = valid;
    c.damage(archive);
    EXPECT_EQ(validate(archive), c.reason) << c.name;
  }
}

TEST(ArchiveValidation, ListingRefusesUnsafePathsCollisionsAndOversizedDeclarations) {
  struct Case {
    const char* name;
    std::function<void(ZipBuilder&)> change;
    std::string reason;
  };
  const std::string pathCount = "archive path/type/count";
  const std::string duplicate = "duplicate or case-colliding archive path";
  // The ZIP structure is sound in these cases, so they get past the header checks and are judged
  // on names and sizes. The last three set the declared size or checksum against the real data:
  // 300 bytes declared as 100 stop at the stream limit, while 50 declared as 100 inflate fully and
  // fail on length. The literal for the control byte is split because the letter b would otherwise
  // be read as part of the hex escape.
  const Case cases[] = {
      {"../x", [](ZipBuilder& b) { b.file("../x", "x"); }, pathCount},
      {"/x", [](ZipBuilder& b) { b.file("/x", "x"); }, pathCount},
      {"a//b", [](ZipBuilder& b) { b.file("a//b", "x"); }, pathCount},
      {"a/./b", [](ZipBuilder& b) { b.file("a/./b", "x"); }, pathCount},
      {"a\\b", [](ZipBuilder& b) { b.file("a\\b", "x"); }, pathCount},
      {"C:x", [](ZipBuilder& b) { b.file("C:x", "x"); }, pathCount},
      {"tab", [](ZipBuilder& b) { b.file("a\tb", "x"); }, pathCount},
      // Code page 437 names keep their control bytes as controls.
      {"control byte", [](ZipBuilder& b) { b.file("a\x01" "b", "x"); }, pathCount},
      {"DEL byte", [](ZipBuilder& b) { b.file("a\x7F", "x"); }, pathCount},
      {"1,025 bytes", [](ZipBuilder& b) { b.file(std::string(1025, 'a'), "x"); }, pathCount},
      {"README/readme", [](ZipBuilder& b) { b.file("README", "a").file("readme", "b"); }, duplicate},
      {"composed and decomposed", [](ZipBuilder& b) {
         // The same visible name in two encodings: one code point for the accented letter, then a
         // plain e followed by a combining accent. Flag 0x0800 marks both names as UTF-8. Their
         // bytes differ, so a comparison of raw names would miss the collision.
         b.file("caf\xC3\xA9", "a").entries.back().flags = 0x0800;
         b.file("cafe\xCC\x81", "b").entries.back().flags = 0x0800;
       }, duplicate},
      {"same path twice", [](ZipBuilder& b) { b.file("popup.html", "again"); }, duplicate},
      {"folder and file named alike", [](ZipBuilder& b) { b.folder("extra/").file("extra", "x"); }, duplicate},
      {"Rules/a and rules/b", [](ZipBuilder& b) { b.file("Rules/a.json", "a").file("rules/b.json", "b"); },
       "case-colliding archive directory"},
      {"file and folder path", [](ZipBuilder& b) { b.file("extra", "a").file("extra/x.json", "b"); },
       "archive file/directory collision"},
      {"nonempty folder", [](ZipBuilder& b) { b.folder("extra/").entries.back().uncompressedSize = 1; },
       "nonempty directory entry"},
      {"two 60 MiB declarations", [](ZipBuilder& b) {
         // Each entry stays below 96 MiB, but together they declare 120. The real data is one byte
         // each, so inflating first would end in a length error; the reason expected here shows
         // that the declared sizes are added up beforehand.
         b.file("big1", "x").entries.back().uncompressedSize = 60u << 20;
         b.file("big2", "x").entries.back().uncompressedSize = 60u << 20;
       }, "expanded size limit"},
      {"one entry over 96 MiB", [](ZipBuilder& b) { b.file("big", "x").entries.back().uncompressedSize = (96u << 20) + 1; },
       "expanded size limit"},
      {"inflates past its size", [](ZipBuilder& b) { b.file("x", std::string(300, 'x')).entries.back().uncompressedSize = 100; },
       "expanded stream size limit"},
      {"inflates short of its size", [](ZipBuilder& b) { b.file("x", std::string(50, 'x')).entries.back().uncompressedSize = 100; },
       "archive CRC or length"},
      {"wrong CRC", [](ZipBuilder& b) { b.file("x", "payload").entries.back().crc32 = 1; }, "archive CRC or length"},
  };
  for (const Case& c : cases) EXPECT_EQ(validate(packageWith(c.change)), c.reason) << c.name;

  // What the same rules let through.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { b.folder("extra/").file("extra/x.json", "x"); })), "no error");
  // Two files may share a folder as long as it is spelled alike. Only the differing case of Rules/
  // and rules/ above makes it a collision.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { b.file("rules/a.json", "a").file("rules/b.json", "b"); })),
            "no error");
}

// The Info-ZIP Unicode Path extra field: a second name that no local header confirms.
std::string unicodePathField(const std::string& headerName, const std::string& otherName) {
  std::string field;
  const auto put = [&](std::uint32_t value, int bytes) {
    // Writes the low byte first, as ZIP fields are stored: 0x7075 in two bytes becomes 75 70.
    for (int i = 0; i < bytes; ++i) field.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(0x7075, 2);
  // The length covers what follows it: one version byte, four bytes of checksum and the name. For
  // "COPYING" that is 5 + 7 = 12.
  put(static_cast<std::uint32_t>(5 + otherName.size()), 2);
  put(1, 1);
  // The checksum is of the name in the header. Readers that support this field use the second name
  // only when the checksum matches, so a correct one makes it a name they would take up, and the
  // tests show that the validator still does not.
  put(testing::crc32Of(headerName), 4);
  return field + otherName;
}

TEST(ArchiveValidation, EveryPathIsTheNameItsHeadersHold) {
  ZipBuilder renamed = packageBuilder();
  // The field goes into the central header only. A reader that followed it would list the file as
  // COPYING, and the required LICENSE.txt would seem to be missing.
  entryNamed(renamed, "LICENSE.txt").centralExtra = unicodePathField("LICENSE.txt", "COPYING");
  const std::string archive = renamed.build();
  const WebBlockingPackageFiles files = validateExtensionArchive(archive, kVersion);
  EXPECT_TRUE(files.contains("LICENSE.txt"));
  EXPECT_FALSE(files.contains("COPYING"));

  // A second name can neither hide an unsafe header name nor collide in its place.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) {
              b.file("../x", "x").entries.back().centralExtra = unicodePathField("../x", "x");
            })),
            "archive path/type/count");
  // The second name equals a file already in the package. Were it used, this would be refused as a
  // duplicate path; the header's own name is new, so the package passes.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) {
              b.file("notes.txt", "x").entries.back().centralExtra = unicodePathField("notes.txt", "popup.html");
            })),
            "no error");
}

TEST(ArchiveValidation, EntryCountLimits) {
  auto withEntries = [](std::size_t total) {
    return packageWith([total](ZipBuilder& b) {
      // Counts on from the entries the fixture already has, folders included, so the total is
      // exact. The added files are empty and stored, which keeps the size limits out of the
      // result.
      for (std::size_t i = b.entries.size(); i < total; ++i) b.file("filler/" + std::to_string(i), "", 0);
    });
  };
  EXPECT_EQ(validate(withEntries(5000)), "no error");
  EXPECT_EQ(validate(withEntries(5001)), "ZIP directory envelope/count");
}

TEST(ArchiveValidation, ManifestIdentityPermissionsAndResources) {
  const std::string identity = "Safari manifest identity/version/compatibility";
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::string reason;
  };
  // The JSON library reads a braced list of pairs that start with a text as an object and other
  // lists as arrays: {{"16", 1}} becomes an object with one key, while {"storage", "storage"} is
  // an array of two texts. The number 3.0 passes because it compares equal to 3, but the text "3"
  // does not.
  const Case cases[] = {
      {"manifest_version 2", [](json& m) { m["manifest_version"] = 2; }, identity},
      {"manifest_version 3.0", [](json& m) { m["manifest_version"] = 3.0; }, "no error"},
      {"manifest_version text", [](json& m) { m["manifest_version"] = "3"; }, identity},
      {"other version", [](json& m) { m["version"] = "2025.1116.1724"; }, identity},
      {"other short name", [](json& m) { m["short_name"] = "uBlock"; }, identity},
      {"other name", [](json& m) { m["name"] = "uBO Lite"; }, identity},
      {"Safari 18.5", [](json& m) { m["browser_specific_settings"]["safari"]["strict_min_version"] = "18.5"; },
       identity},
      {"no Safari settings", [](json& m) { m.erase("browser_specific_settings"); }, identity},
      {"no permissions", [](json& m) { m.erase("permissions"); }, "unsupported permissions"},
      {"empty permissions", [](json& m) { m["permissions"] = json::array(); }, "no error"},
      {"repeated permissions", [](json& m) { m["permissions"] = {"storage", "storage"}; }, "no error"},
      {"tabs permission", [](json& m) { m["permissions"].push_back("tabs"); }, "unsupported permissions"},
      {"optional not a list", [](json& m) { m["optional_permissions"] = "storage"; }, "invalid permissions"},
      {"optional tabs", [](json& m) { m["optional_permissions"] = {"tabs"}; }, "unsupported optional permissions"},
      {"wildcard scheme", [](json& m) { m["host_permissions"] = {"*://*/*"}; }, "unsupported host permissions"},
      {"hosts mixed", [](json& m) { m["optional_host_permissions"] = {"<all_urls>", "https://a.example/*"}; },
       "no error"},
      {"no background", [](json& m) { m.erase("background"); }, "missing required resources"},
      {"empty scripts", [](json& m) { m["background"]["scripts"] = json::array(); }, "missing required resources"},
      {"no rule resources", [](json& m) { m["declarative_net_request"] = json::object(); },
       "missing required resources"},
      {"icons number", [](json& m) { m["icons"] = 16; }, "invalid manifest icons"},
      {"icons of numbers", [](json& m) { m["icons"] = {{"16", 1}}; }, "invalid manifest icons"},
      {"icon text", [](json& m) { m["icons"] = "img/icon_16.png"; }, "no error"},
      {"action list", [](json& m) { m["action"] = json::array(); }, "invalid manifest action"},
      {"popup number", [](json& m) { m["action"]["default_popup"] = 1; }, "invalid popup resource"},
      {"empty popup", [](json& m) { m["action"]["default_popup"] = ""; }, "no error"},
      {"missing popup file", [](json& m) { m["browser_action"] = {{"default_popup", "missing.html"}}; },
       "missing or unsafe required resource"},
      {"options without page", [](json& m) { m["options_ui"] = json::object(); }, "invalid options resource"},
      {"empty options page", [](json& m) { m["options_ui"]["page"] = ""; }, "missing or unsafe required resource"},
      {"accessible object", [](json& m) { m["web_accessible_resources"] = json::object(); },
       "invalid accessible resources"},
      {"accessible without resources", [](json& m) { m["web_accessible_resources"] = {{{"matches", {"x"}}}}; },
       "invalid accessible resource paths"},
      {"content scripts object", [](json& m) { m["content_scripts"] = json::object(); }, "invalid content scripts"},
      {"content css text", [](json& m) { m["content_scripts"][0]["css"] = "a.css"; }, "invalid content script paths"},
      {"content script without files", [](json& m) { m["content_scripts"] = {json::object()}; }, "no error"},
      {"rule without path", [](json& m) { m["declarative_net_request"]["rule_resources"][0].erase("path"); },
       "invalid rule path"},
      {"leading slash", [](json& m) { m["action"]["default_popup"] = "/popup.html"; }, "no error"},
      {"two leading slashes", [](json& m) { m["action"]["default_popup"] = "//popup.html"; },
       "missing or unsafe required resource"},
      {"unsafe resource", [](json& m) { m["background"]["scripts"] = {"../js/background.js"}; },
       "missing or unsafe required resource"},
  };
  // Absent and empty are not treated alike. A missing permissions key is refused where an empty
  // list passes, and an empty popup counts as no popup while an empty options page is a resource
  // that cannot be found. One leading slash is tolerated in a resource path, a second is not.
  for (const Case& c : cases) EXPECT_EQ(validate(manifestWith(c.change)), c.reason) << c.name;

  // The manifest is untouched here, so the refusal shows that the licence file is itself required.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { entryNamed(b, "LICENSE.txt").name = "LICENSE.md"; })),
            "missing or unsafe required resource");
  // The manifest is looked up by its exact name. Another case counts as no manifest, which is
  // reported as a failed identity and not as a missing file.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) { entryNamed(b, "manifest.json").name = "Manifest.json"; })),
            identity);
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) {
              // Trailing spaces are legal JSON, so this manifest would still parse and hold the
              // right values. It is refused for its length: 1,048,576 spaces on top of its own
              // text take it over 1 MiB.
              entryNamed(b, "manifest.json").data = validManifest().dump() + std::string(1'048'576, ' ');
            })),
            identity);
  // A manifest that is no JSON fails with the parser's own error.
  EXPECT_THROW(validateExtensionArchive(
                   packageWith([](ZipBuilder& b) { entryNamed(b, "manifest.json").data = "{\"manifest_version\":"; }),
                   kVersion),
               platform::JsonDecodeError);
  // A duplicate key keeps its last value.
  EXPECT_EQ(validate(packageWith([](ZipBuilder& b) {
              std::string text = validManifest().dump();
              // Position 1 is just after the opening brace, so the wrong value comes first and the
              // right one later. If the first value were kept, the identity check would refuse the
              // package.
              text.insert(1, R"("short_name":"other",)");
              entryNamed(b, "manifest.json").data = text;
            })),
            "no error");
}

TEST(ArchiveValidation, ReleaseTagsAndSafePaths) {
  // The shape is four digits, then two groups of one to four digits. It is not checked as a date,
  // which is why all zeros pass.
  for (const char* tag : {"2025.1125.1651", "2025.1.1", "0000.0000.0000"}) EXPECT_TRUE(isValidReleaseTag(tag)) << tag;
  // The last tag begins with a full-width digit, so a check that took every Unicode digit would
  // let it through; only ASCII digits count. The others cover a short first group, a group of five
  // digits, too few and too many groups, an empty group, a trailing letter and a trailing dot.
  for (const char* tag : {"25.1.1", "2025.11250.1", "2025.1", "2025.1.1.1", "2025..1", "2025.1.1a", "", "2025.1.",
                          "２025.1.1"}) {
    EXPECT_FALSE(isValidReleaseTag(tag)) << tag;
  }
  // The second argument says whether the path belongs to a folder, which may end in a single
  // slash. Without that slash "/" has no name left, and "js//" still ends in an empty part, so
  // both are refused even for folders.
  EXPECT_TRUE(isSafeArchivePath("js/", true));
  EXPECT_FALSE(isSafeArchivePath("js/", false));
  EXPECT_FALSE(isSafeArchivePath("/", true));
  EXPECT_FALSE(isSafeArchivePath("js//", true));
  EXPECT_TRUE(isSafeArchivePath(".hidden/x", false));
  // 1,024 bytes is the longest path allowed; the listing test above has the refusal at 1,025.
  EXPECT_TRUE(isSafeArchivePath(std::string(1024, 'a'), false));
}

}  // namespace
}  // namespace wrenloft
