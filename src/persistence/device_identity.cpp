/*
 * Turns what the host reports about itself into the name shown for this device. LinuxHostInfo
 * fetches raw bytes from two small files and gethostname; the free functions parse, decode and
 * trim them, and work with any other HostInfo too. A source that cannot be read becomes nullopt,
 * and the next choice takes its place, down to a fixed name.
 */
#include "persistence/device_identity.h"

#include <unistd.h>

#include <array>
#include <climits>

#include "platform/core/error.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::uint64_t kMaximumHostFileBytes = 64 * 1024;

// Texts firmware vendors leave in the product name when they never set it.
constexpr std::array<std::u16string_view, 5> kPlaceholderModels{
    u"to be filled by o.e.m.", u"default string", u"system product name", u"not specified", u"none"};

// Only platform::Error counts as an absent file; other exceptions pass through.
std::optional<std::string> readSmallFile(const platform::FileSystem& fileSystem, const std::string& path) {
  try {
    return fileSystem.read(path, kMaximumHostFileBytes);
  } catch (const platform::Error&) {
    return std::nullopt;
  }
}

// Undoes the quoting of a value in an environment-style file: '…' literally, "…" with
// backslash escapes, and backslash escapes in an unquoted value.
std::string unquotedShellValue(std::string_view value) {
  std::string out;
  // The quote character now open, or 0 outside quotes.
  char quote = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Tested before the backslash, because a backslash between single quotes is plain text.
    if (quote == '\'') {
      if (c == '\'') quote = 0; else out += c;
    } else if (c == '\\' && i + 1 < value.size()) {
      // The next character is taken as it stands, so \n gives the letter n and not a line break. A
      // backslash at the very end has nothing to escape and is kept.
      out += value[++i];
    } else if (quote == '"') {
      if (c == '"') quote = 0; else out += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

LinuxHostInfo::LinuxHostInfo(const platform::FileSystem& fileSystem, std::string machineInfoPath,
                             std::string productNamePath)
    : fileSystem_(fileSystem), machineInfoPath_(std::move(machineInfoPath)), productNamePath_(std::move(productNamePath)) {}

std::optional<std::string> LinuxHostInfo::prettyHostName() const {
  auto text = readSmallFile(fileSystem_, machineInfoPath_);
  return text ? prettyHostNameFromMachineInfo(*text) : std::nullopt;
}

std::optional<std::string> LinuxHostInfo::hostName() const {
  std::array<char, HOST_NAME_MAX + 1> buffer{};
  // The buffer is zeroed and one byte longer than the length passed, so the name stays terminated
  // even if gethostname fills every byte it was given.
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return std::nullopt;
  std::string name(buffer.data());
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> LinuxHostInfo::hardwareModel() const { return readSmallFile(fileSystem_, productNamePath_); }

std::optional<std::string> prettyHostNameFromMachineInfo(std::string_view machineInfo) {
  constexpr std::string_view kKey = "PRETTY_HOSTNAME=";
  std::optional<std::string> found;
  std::size_t start = 0;
  // Also runs when start equals the size, which gives an empty last line; start then passes the
  // size and the loop ends.
  while (start <= machineInfo.size()) {
    std::size_t end = machineInfo.find('\n', start);
    if (end == std::string_view::npos) end = machineInfo.size();
    std::string_view line = machineInfo.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.starts_with(kKey)) {
      std::string_view value = line.substr(kKey.size());
      while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      found = unquotedShellValue(value);  // the last assignment wins, as in a shell
    }
    start = end + 1;
  }
  // An empty last assignment hides an earlier name, so the caller falls back to the host name.
  if (!found || found->empty()) return std::nullopt;
  return found;
}

std::u16string deviceName(const HostInfo& host) {
  if (auto pretty = host.prettyHostName(); pretty && !pretty->empty()) return platform::utf8ToUtf16Lossy(*pretty);
  if (auto name = host.hostName()) return platform::utf8ToUtf16Lossy(*name);
  return {};
}

std::optional<std::u16string> deviceModelIdentifierFromBytes(std::string_view bytes) {
  if (auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  const std::u16string decoded = platform::utf8ToUtf16Lossy(bytes);
  // A view into decoded, so the result is copied out at the end.
  const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(decoded);
  if (trimmed.empty()) return std::nullopt;
  const std::u16string lowered = platform::lowercased(trimmed);
  // The placeholders are in lower case and must match as a whole: "Default String" is dropped,
  // "Default String 2" is kept with its own letter case.
  for (const auto placeholder : kPlaceholderModels) {
    if (lowered == placeholder) return std::nullopt;
  }
  return std::u16string(trimmed);
}

std::optional<std::u16string> deviceModelIdentifier(const HostInfo& host) {
  auto bytes = host.hardwareModel();
  return bytes ? deviceModelIdentifierFromBytes(*bytes) : std::nullopt;
}

std::u16string deviceDisplayName(std::u16string_view deviceName, const std::optional<std::u16string>& model) {
  const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(deviceName);
  std::u16string name = trimmed.empty() ? std::u16string(kUnnamedDeviceName) : std::u16string(trimmed);
  // The match is case-sensitive. "Desk" with model "X200" becomes "Desk · X200", while "Desk X200"
  // stays as it is. An empty model is found at position 0 and adds nothing.
  if (model && trimmed.find(*model) == std::u16string_view::npos) {
    name += u" \u00B7 ";
    name += *model;
  }
  return name;
}

std::u16string deviceDisplayName(const HostInfo& host) {
  return deviceDisplayName(deviceName(host), deviceModelIdentifier(host));
}

}  // namespace wrenloft
