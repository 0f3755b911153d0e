/*
 * Checks a zipped browser extension held in memory and returns its files by path. The raw
 * directory bytes are scanned first, giving an entry count and the header names; the zip reader's
 * listing is then matched to those names by position, checked for unsuitable or colliding paths,
 * and extracted under size limits. Only then is the manifest parsed, its identity and permissions
 * compared with fixed expectations, and each resource it needs looked up among the extracted
 * files. A failed check throws through one helper, so the caller gets the full set of files or
 * none.
 */
#include "web/blocking/archive_validation.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/archive/zip_reader.h"
#include "platform/format/json_reader.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/normalize.h"
#include "platform/unicode/utf.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/package_records.h"

namespace wrenloft {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxArchivePathBytes = 1024;
constexpr std::size_t kMaxManifestBytes = 1'048'576;
constexpr std::uint64_t kEndRecordSize = 22;
// The end record's 22 bytes plus the longest comment a 16-bit length can state: 22 + 65,535 =
// 65,557.
constexpr std::uint64_t kEndSearchWindow = 65'557;
constexpr std::uint64_t kCentralHeaderSize = 46;
constexpr std::uint64_t kLocalHeaderSize = 30;
// Signatures are written as little-endian reads return them: the bytes 50 4b 05 06 read as
// 0x06054b50.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;

// Serves both the required and the optional permissions. One name outside this list rejects the
// whole package, so an extension release that asks for more needs an entry here first.
constexpr const char* kAllowedPermissions[] = {"activeTab",     "alarms",  "declarativeNetRequest",
                                               "declarativeNetRequestWithHostAccess", "scripting",
                                               "storage",       "unlimitedStorage"};
constexpr const char* kRulesets[] = {"ublock-filters", "easylist", "easyprivacy"};
// Needed whether or not the manifest names them. An overlap with the paths built from kRulesets
// does no harm, since each path is merely looked up.
constexpr const char* kFixedResources[] = {
    "LICENSE.txt",
    "rulesets/scripting/scriptlet/main/ublock-filters.js",
    "rulesets/scripting/scriptlet/isolated/ublock-filters.js",
    "js/scripting/css-generic.js",
    "js/scripting/css-procedural-api.js",
    "rulesets/scripting/generic/ublock-filters.js",
    "rulesets/scriptlet-details.json",
    "rulesets/scripting/scriptlet/main/scriptlet-begin.js",
    "rulesets/scripting/scriptlet/main/scriptlet-end.js",
    "rulesets/scripting/scriptlet/main/easyprivacy.js",
    "js/scripting/isolated-api.js",
    "js/scripting/css-specific.js",
};

// Being noreturn, it lets callers use a pointer or optional right after the check that rejects its
// absence.
[[noreturn]] void reject(const char* reason) { throw WebBlockingPackageError::invalid(reason); }

// Little-endian reads; callers have checked the bounds.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  std::uint64_t size() const { return data_.size(); }
  // Going through unsigned char stops sign extension: a byte of 0xff must read as 255, not
  // 0xffffffff.
  std::uint32_t u8(std::uint64_t at) const { return static_cast<unsigned char>(data_[at]); }
  std::uint32_t u16(std::uint64_t at) const { return u8(at) | (u8(at + 1) << 8); }
  std::uint32_t u32(std::uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
  bool signatureAt(std::uint64_t at, std::uint32_t signature) const {
    // Unlike the plain reads, this checks its own bounds. The size comparison comes first so that
    // the subtraction can't wrap.
    return at <= size() && size() - at >= 4 && u32(at) == signature;
  }
  std::string_view slice(std::uint64_t at, std::uint64_t length) const { return data_.substr(at, length); }

 private:
  std::string_view data_;
};

// Normalizing before folding makes names equal that differ only in case or in composed versus
// decomposed accents. The key is for comparison; the entry keeps its own spelling.
std::u16string foldedKey(std::string_view path) {
  return platform::caseFolded(platform::nfc(platform::utf8ToUtf16Lossy(path)));
}

// Empty parts are dropped, so "a//b" yields "a" and "b"; isSafeArchivePath is what refuses such a
// path. The views point into the caller's text, which must stay alive and unchanged while they are
// used.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string joined(const std::vector<std::string_view>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

bool isAllowedPermission(const Json& value) {
  if (!value.is_string()) return false;
  for (const char* allowed : kAllowedPermissions) {
    if (value.get_ref<const std::string&>() == allowed) return true;
  }
  return false;
}

bool isStringList(const Json& value) {
  if (!value.is_array()) return false;
  for (const Json& element : value) {
    if (!element.is_string()) return false;
  }
  return true;
}

void appendStrings(const Json& list, std::vector<std::string>& out) {
  for (const Json& element : list) out.push_back(element.get<std::string>());
}

// Gives null for an absent key, which callers must tell apart from a value of the wrong type. The
// pointer reaches into the object and lasts only while that object is unchanged.
const Json* member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool isString(const Json* value, std::string_view expected) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == expected;
}

// An icon value: a path, or an object of paths by size.
void appendIcons(const Json& icons, std::vector<std::string>& out) {
  if (icons.is_string()) {
    out.push_back(icons.get<std::string>());
    return;
  }
  if (!icons.is_object()) reject("invalid manifest icons");
  // Iterating an object visits its values, so {"16": "a.png"} contributes "a.png". All values are
  // checked before the first is appended.
  for (const Json& path : icons) {
    if (!path.is_string()) reject("invalid manifest icons");
  }
  for (const Json& path : icons) out.push_back(path.get<std::string>());
}

// Fills `manifest` for the later checks, so it has to run before them. The size limit is applied
// before parsing, and the manifest's version must equal the release tag the caller asked for,
// character for character.
void checkManifestIdentity(const WebBlockingPackageFiles& files, std::string_view version, Json& manifest) {
  const char* identity = "Safari manifest identity/version/compatibility";
  const auto found = files.find("manifest.json");
  if (found == files.end() || found->second.size() > kMaxManifestBytes) reject(identity);
  manifest = platform::parseJson(found->second);
  if (!manifest.is_object()) reject(identity);
  const Json* manifestVersion = member(manifest, "manifest_version");
  // Compared as a double, so both 3 and 3.0 pass while the string "3" does not.
  if (manifestVersion == nullptr || !manifestVersion->is_number() || manifestVersion->get<double>() != 3.0) {
    reject(identity);
  }
  if (!isString(member(manifest, "version"), version)) reject(identity);
  if (!isString(member(manifest, "name"), "__MSG_extName__")) reject(identity);
  if (!isString(member(manifest, "short_name"), "uBO Lite")) reject(identity);
  const Json* settings = member(manifest, "browser_specific_settings");
  if (settings == nullptr || !settings->is_object()) reject(identity);
  const Json* safari = member(*settings, "safari");
  if (safari == nullptr || !safari->is_object() || !isString(member(*safari, "strict_min_version"), "18.6")) {
    reject(identity);
  }
}

void checkPermissions(const Json& manifest) {
  const Json* permissions = member(manifest, "permissions");
  if (permissions == nullptr || !isStringList(*permissions)) reject("unsupported permissions");
  for (const Json& permission : *permissions) {
    if (!isAllowedPermission(permission)) reject("unsupported permissions");
  }
  for (const char* key : {"optional_permissions", "host_permissions", "optional_host_permissions"}) {
    const Json* list = member(manifest, key);
    if (list == nullptr) continue;
    if (!isStringList(*list)) reject("invalid permissions");
    const bool hostPatterns = std::string_view(key) != "optional_permissions";
    for (const Json& element : *list) {
      const std::string& text = element.get_ref<const std::string&>();
      if (!hostPatterns) {
        if (!isAllowedPermission(element)) reject("unsupported optional permissions");
      } else if (text != "<all_urls>" && !text.starts_with("https://") && !text.starts_with("http://")) {
        reject("unsupported host permissions");
      }
    }
  }
}

// Gathers paths without looking them up; validateExtensionArchive does that afterwards. Paths may
// repeat. Background scripts and rule resources are mandatory and must be nonempty, while the
// other manifest sections count only when present, but must then have the right shape.
std::vector<std::string> requiredResources(const Json& manifest) {
  std::vector<std::string> required;
  const Json* background = member(manifest, "background");
  const Json* scripts = background != nullptr && background->is_object() ? member(*background, "scripts") : nullptr;
  if (scripts == nullptr || !isStringList(*scripts) || scripts->empty()) reject("missing required resources");
  appendStrings(*scripts, required);

  const Json* netRequest = member(manifest, "declarative_net_request");
  const Json* ruleResources =
      netRequest != nullptr && netRequest->is_object() ? member(*netRequest, "rule_resources") : nullptr;
  if (ruleResources == nullptr || !ruleResources->is_array() || ruleResources->empty()) {
    reject("missing required resources");
  }
  for (const Json& element : *ruleResources) {
    if (!element.is_object()) reject("missing required resources");
  }

  if (const Json* icons = member(manifest, "icons")) appendIcons(*icons, required);
  for (const char* key : {"action", "browser_action"}) {
    const Json* action = member(manifest, key);
    if (action == nullptr) continue;
    if (!action->is_object()) reject("invalid manifest action");
    if (const Json* icon = member(*action, "default_icon")) appendIcons(*icon, required);
    if (const Json* popup = member(*action, "default_popup")) {
      if (!popup->is_string()) reject("invalid popup resource");
      // An empty popup names no file. Were it added, the caller's path check would refuse the
      // package.
      if (!popup->get_ref<const std::string&>().empty()) required.push_back(popup->get<std::string>());
    }
  }
  if (const Json* options = member(manifest, "options_ui")) {
    const Json* page = options->is_object() ? member(*options, "page") : nullptr;
    if (page == nullptr || !page->is_string()) reject("invalid options resource");
    required.push_back(page->get<std::string>());
  }
  if (const Json* accessible = member(manifest, "web_accessible_resources")) {
    if (!accessible->is_array()) reject("invalid accessible resources");
    for (const Json& element : *accessible) {
      if (!element.is_object()) reject("invalid accessible resources");
    }
    for (const Json& element : *accessible) {
      const Json* resources = member(element, "resources");
      if (element.empty() || resources == nullptr || !isStringList(*resources)) {
        reject("invalid accessible resource paths");
      }
      appendStrings(*resources, required);
    }
  }
  if (const Json* contentScripts = member(manifest, "content_scripts")) {
    if (!contentScripts->is_array()) reject("invalid content scripts");
    for (const Json& element : *contentScripts) {
      if (!element.is_object()) reject("invalid content scripts");
    }
    for (const Json& element : *contentScripts) {
      for (const char* key : {"js", "css"}) {
        const Json* files = member(element, key);
        if (files == nullptr) continue;
        if (!isStringList(*files)) reject("invalid content script paths");
        appendStrings(*files, required);
      }
    }
  }
  for (const Json& element : *ruleResources) {
    const Json* path = member(element, "path");
    if (element.empty() || path == nullptr || !path->is_string()) reject("invalid rule path");
    required.push_back(path->get<std::string>());
  }
  for (const char* path : kFixedResources) required.emplace_back(path);
  // Each ruleset adds three paths, nine in all; "easylist" adds specific/easylist.js,
  // specific/easylist.json and generic/easylist.js under rulesets/scripting/.
  for (const char* ruleset : kRulesets) {
    required.push_back(std::string("rulesets/scripting/specific/") + ruleset + ".js");
    required.push_back(std::string("rulesets/scripting/specific/") + ruleset + ".json");
    required.push_back(std::string("rulesets/scripting/generic/") + ruleset + ".js");
  }
  return required;
}

// An entry name as its central header holds it, in directory order.
struct HeaderName {
  std::string_view bytes;
  std::uint32_t flags;
};

// Size and checksum are what the listing declares; extractFiles holds the real data against them.
struct AcceptedEntry {
  std::size_t index;  // in the reader's listing
  std::string path;   // without a folder's trailing "/"
  bool isFolder;
  std::uint64_t size;
  std::uint32_t crc32;
};

// The reader's listing with every path taken from the entry's own header bytes: libzip prefers a
// Unicode Path extra field, whose name no local header confirms, and shows control bytes as
// graphic characters, either of which would let a name past the checks below in another form.
std::vector<AcceptedEntry> listEntries(const platform::ZipReader& reader, const std::vector<HeaderName>& names) {
  std::vector<AcceptedEntry> accepted;
  std::unordered_set<std::string> exactPaths;
  std::unordered_set<std::u16string> foldedPaths;
  std::unordered_map<std::u16string, std::string> folderSpellings;
  std::uint64_t declaredTotal = 0;
  const std::vector<platform::ZipEntry>& entries = reader.entries();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const platform::ZipEntry& entry = entries[index];
    // An entry past the announced count fails the count test below whatever its name.
    std::string path =
        index < names.size() ? platform::zipHeaderNameText(names[index].bytes, names[index].flags) : entry.path;
    const bool isLink = entry.kind == platform::ZipEntryKind::symbolicLink;
    const bool isFolder = !isLink && path.ends_with('/');
    if (accepted.size() > kMaxPackageEntries - 1) reject("archive path/type/count");
    if (!isSafeArchivePath(path, isFolder) || isLink) reject("archive path/type/count");
    // Dropping the slash makes a folder "a/" and a file "a" the same path, so the duplicate test
    // below catches the pair.
    if (path.ends_with('/')) path.pop_back();
    if (!exactPaths.insert(path).second) reject("duplicate or case-colliding archive path");
    if (!foldedPaths.insert(foldedKey(path)).second) reject("duplicate or case-colliding archive path");
    // The first comparison keeps the subtraction in the second from wrapping; together they bound
    // the declared total without ever computing a sum over the limit.
    if (entry.uncompressedSize > kMaxPackageExpandedBytes ||
        kMaxPackageExpandedBytes - entry.uncompressedSize < declaredTotal) {
      reject("expanded size limit");
    }
    const std::vector<std::string_view> parts = components(path);
    // Every leading folder must keep one spelling. "JS/a.js" and "js/b.js" differ as whole paths,
    // but the second's prefix "js" folds to the key already held for "JS" and is rejected.
    for (std::size_t k = 1; k <= parts.size(); ++k) {
      std::string prefix = joined(parts, k);
      const auto [found, inserted] = folderSpellings.try_emplace(foldedKey(prefix), prefix);
      if (!inserted && found->second != prefix) reject("case-colliding archive directory");
    }
    // extractFiles skips folders, so data declared on one would never be read or checked.
    if (isFolder && entry.uncompressedSize != 0) reject("nonempty directory entry");
    declaredTotal += entry.uncompressedSize;
    accepted.push_back({index, std::move(path), isFolder, entry.uncompressedSize, entry.crc32});
  }
  return accepted;
}

// Rejects a file that is also used as a folder, such as "js" beside "js/a.js". All files are
// collected first because either entry may come first. Exact comparison is enough, since
// listEntries has already refused differing spellings of a prefix.
void checkFileFolderCollisions(const std::vector<AcceptedEntry>& accepted) {
  std::unordered_set<std::string_view> files;
  for (const AcceptedEntry& entry : accepted) {
    if (!entry.isFolder) files.insert(entry.path);
  }
  for (const AcceptedEntry& entry : accepted) {
    const std::vector<std::string_view> parts = components(entry.path);
    // Stops before the full path, or each file would collide with itself.
    for (std::size_t k = 1; k < parts.size(); ++k) {
      if (files.contains(joined(parts, k))) reject("archive file/directory collision");
    }
  }
}

WebBlockingPackageFiles extractFiles(const platform::ZipReader& reader, const std::vector<AcceptedEntry>& accepted) {
  WebBlockingPackageFiles files;
  std::uint64_t extractedTotal = 0;
  for (const AcceptedEntry& entry : accepted) {
    if (entry.isFolder) continue;
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(entry.size));
    const std::uint32_t crc = reader.extract(entry.index, kPackageExtractionChunk, [&](std::string_view chunk) {
      // Held against both budgets before the chunk is kept, so a bomb stops at its first excess.
      const std::uint64_t grown = buffer.size() + chunk.size();
      // extractedTotal never passes the limit, because each chunk is tested before it is added, so
      // this subtraction can't wrap.
      if (kMaxPackageExpandedBytes - extractedTotal < chunk.size() || (grown > 0 && grown > entry.size)) {
        reject("expanded stream size limit");
      }
      buffer.append(chunk);
      extractedTotal += chunk.size();
    });
    // Too much data is stopped in the callback; this catches a stream that ends early or whose
    // checksum differs from the listing.
    if (crc != entry.crc32 || buffer.size() != entry.size) reject("archive CRC or length");
    files.emplace(entry.path, std::move(buffer));
  }
  return files;
}

}  // namespace

// Accepts four digits, then two groups of one to four digits: "2025.1.15" passes, "25.1.15" and
// "2025.1" fail. It is no calendar check, so "2025.99.9999" passes too. A trailing dot leaves an
// empty last part, which fails.
bool isValidReleaseTag(std::string_view text) {
  std::size_t parts = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, dot - start);
    ++parts;
    if (part.empty() || part.size() > 4 || (parts == 1 && part.size() != 4)) return false;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    if (dot == text.size()) break;
    start = dot + 1;
  }
  return parts == 3;
}

bool isSafeArchivePath(std::string_view path, bool isFolder) {
  if (path.empty() || path.size() > kMaxArchivePathBytes || path.starts_with('/')) return false;
  if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
  if (hasControlCharacter(path)) return false;
  // Just one slash is removed, so "a//" still fails on an empty component, and a file path ending
  // in a slash fails as well.
  if (isFolder && path.ends_with('/')) path.remove_suffix(1);
  if (path.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view component = path.substr(start, slash - start);
    // Whole components are compared: "a/../b" is refused, while "a..b" is an ordinary name.
    if (component.empty() || component == "." || component == "..") return false;
    if (slash == path.size()) return true;
    start = slash + 1;
  }
}

namespace {

// The pre-scan, also handing back the name of every central header when `names` is given.
std::size_t scanCentralDirectory(std::string_view archive, std::vector<HeaderName>* names) {
  const Bytes bytes(archive);
  const std::uint64_t length = bytes.size();
  if (length < kEndRecordSize) reject("ZIP envelope");

  const std::uint64_t lowest = length > kEndSearchWindow ? length - kEndSearchWindow : 0;
  std::optional<std::uint64_t> end;
  // Searches backwards from the last place an end record fits. The exit test sits in the body
  // because `t` is unsigned: at a lowest of 0, a decrement before the test would wrap.
  for (std::uint64_t t = length - kEndRecordSize;; --t) {
    // The record's comment must end exactly at the archive's end, so a chance signature elsewhere
    // is passed over. With 1000 bytes and a 10-byte comment, t is 968: 968 + 22 + 10 = 1000.
    if (bytes.signatureAt(t, kEndSignature) && t + kEndRecordSize + bytes.u16(t + 20) == length) {
      end = t;
      break;
    }
    if (t == lowest) break;
  }
  if (!end) reject("ZIP directory envelope/count");
  const std::uint64_t t = *end;
  const std::uint64_t count = bytes.u16(t + 10);
  const std::uint64_t directoryOffset = bytes.u32(t + 16);
  // Accepts a single-disk archive with at least one entry, whose directory ends exactly where the
  // end record begins. That equality also keeps directoryOffset from exceeding t, which the later
  // bounds rely on.
  if (bytes.u16(t + 4) != 0 || bytes.u16(t + 6) != 0 || bytes.u16(t + 8) != count || count == 0 ||
      count > kMaxPackageEntries || directoryOffset + bytes.u32(t + 12) != t) {
    reject("ZIP directory envelope/count");
  }

  std::uint64_t g = directoryOffset;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (g + kCentralHeaderSize > t || !bytes.signatureAt(g, kCentralSignature)) reject("ZIP central header");
    const std::uint32_t flags = bytes.u16(g + 8);
    const std::uint32_t method = bytes.u16(g + 10);
    const std::uint64_t compressedSize = bytes.u32(g + 20);
    const std::uint64_t nameLength = bytes.u16(g + 28);
    // Name, extra field and comment follow the fixed header. With g at 500, an 11-byte name and
    // neither of the others, the next header is at 500 + 46 + 11 = 557.
    const std::uint64_t next = g + kCentralHeaderSize + nameLength + bytes.u16(g + 30) + bytes.u16(g + 32);
    const char* bounds = "ZIP local/central identity or bounds";
    // Flag bit 0 marks an encrypted entry; methods 0 and 8 are stored and deflated data.
    if (next > t || bytes.u16(g + 34) != 0 || (flags & 1) != 0 || (method != 0 && method != 8)) reject(bounds);
    const std::uint64_t u = bytes.u32(g + 42);
    if (u + kLocalHeaderSize > directoryOffset || !bytes.signatureAt(u, kLocalSignature)) reject(bounds);
    if (bytes.u16(u + 6) != flags || bytes.u16(u + 8) != method || bytes.u16(u + 26) != nameLength) reject(bounds);
    // Header, name, extra field and compressed data must all end before the directory starts. This
    // also bounds the name comparison that follows.
    if (u + kLocalHeaderSize + nameLength + bytes.u16(u + 28) + compressedSize > directoryOffset) reject(bounds);
    // Both headers must carry the same name bytes, so it makes no difference which one a reader
    // goes by.
    if (bytes.slice(g + kCentralHeaderSize, nameLength) != bytes.slice(u + kLocalHeaderSize, nameLength)) {
      reject(bounds);
    }
    // For Unix entries the top four bits of the external attributes hold the file type: a regular
    // file with mode 0100644 gives 0x8, a folder 0x4, a symbolic link 0xA. Zero means no type was
    // recorded.
    const std::uint32_t fileType = bytes.u8(g + 41) >> 4;
    if (fileType != 0 && fileType != 0x4 && fileType != 0x8) reject("ZIP special file");
    if (names != nullptr) names->push_back({bytes.slice(g + kCentralHeaderSize, nameLength), flags});
    g = next;
  }
  // The announced number of headers must fill the directory exactly, with no bytes left over.
  if (g != t) reject("ZIP directory length");
  return static_cast<std::size_t>(count);
}

}  // namespace

// Runs the same checks on the raw bytes and returns the entry count; nothing is decompressed.
std::size_t readZipCentralDirectory(std::string_view archive) { return scanCentralDirectory(archive, nullptr); }

// The order matters: the scan bounds the raw structure before the reader opens it, paths are
// settled before extraction, and the manifest is read from the extracted files.
WebBlockingPackageFiles validateExtensionArchive(std::string_view archive, std::string_view version) {
  if (archive.empty() || archive.size() > kMaxPackageArchiveBytes || !isValidReleaseTag(version)) {
    reject("package size or version");
  }
  std::vector<HeaderName> names;
  const std::size_t announced = scanCentralDirectory(archive, &names);
  const platform::ZipReader reader(archive);
  const std::vector<AcceptedEntry> accepted = listEntries(reader, names);
  // The reader must list as many entries as the end record announces, or the pairing of names and
  // entries would not cover the archive.
  if (accepted.size() != announced) reject("incomplete archive directory");
  checkFileFolderCollisions(accepted);
  WebBlockingPackageFiles files = extractFiles(reader, accepted);

  Json manifest;
  checkManifestIdentity(files, version, manifest);
  checkPermissions(manifest);
  for (std::string path : requiredResources(manifest)) {
    // A root-relative "/js/a.js" is looked up as "js/a.js"; a second leading slash would still be
    // refused. Lookup is literal, so wildcards are not expanded.
    if (path.starts_with('/')) path.erase(0, 1);
    if (!isSafeArchivePath(path, false) || !files.contains(path)) reject("missing or unsafe required resource");
  }
  return files;
}

}  // namespace wrenloft
