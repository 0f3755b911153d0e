/*
 * Turns typed or stored text into canonical host names and moves the configuration into and out of
 * JSON. Decoding checks types alone, so lists travel through it unvalidated until
 * validatedBlockingDomains runs each entry through normalizedBlockingDomain. That path narrows in
 * stages: checkedEntry trims and refuses characters, the URL parser extracts a host, and the label
 * rules judge the result. The stages depend on their order, because the character check keeps an
 * entry from spilling into other parts of the URL built from it. The functions share no state.
 */
#include "web/blocking/blocking_configuration.h"

#include <algorithm>

#include "platform/format/json_reader.h"
#include "platform/format/url.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "web/blocking/blocking_errors.h"

namespace wrenloft {
namespace {

// Applied to the trimmed entry before it is parsed; the two limits below are those of DNS and
// apply to the parsed host.
constexpr std::size_t kMaxEntryBytes = 1024;
constexpr std::size_t kMaxHostBytes = 253;
constexpr std::size_t kMaxLabelBytes = 63;
// Characters that would make the entry an address, a pattern or a path rather than a name.
constexpr std::u16string_view kRefusedCharacters = u"/\\:@?#%*|^$[]{}<>\"'`";

bool isLabelCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Upper-case letters fail here, so the host must be lower-cased first. An empty label fails too,
// which refuses names such as "a..b".
bool isValidLabel(std::string_view label) {
  if (label.empty() || label.size() > kMaxLabelBytes) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  return std::all_of(label.begin(), label.end(), isLabelCharacter);
}

std::vector<std::string> stringList(const platform::JsonValueReader& value) {
  return value.array([](const platform::JsonValueReader& element) { return element.string(); });
}

// Steps of the normaliser before the URL parser: the trimmed entry without its one trailing dot,
// or none when it is empty, too long or holds a character no name may hold.
std::optional<std::string> checkedEntry(std::string_view entry) {
  // An empty entry counts as ASCII and is refused by the emptiness check in that branch.
  const bool ascii = std::all_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    // Feeds and stored lists are plain ASCII; this path gives the same answers without decoding.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!entry.empty() && isSpace(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && isSpace(entry.back())) entry.remove_suffix(1);
    // The dot goes after the blanks, so "example.com. " becomes "example.com". In "example.com ."
    // the blank is then last, and the loop below refuses it.
    if (entry.ends_with('.')) entry.remove_suffix(1);
    if (entry.empty() || entry.size() > kMaxEntryBytes) return std::nullopt;
    for (char c : entry) {
      if (platform::isControl(static_cast<char32_t>(c)) || c == ' ' ||
          kRefusedCharacters.find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
        return std::nullopt;
      }
    }
    return std::string(entry);
  }
  // `text` below is a view into this string, which therefore has to stay alive until the function
  // returns.
  const std::optional<std::u16string> decoded = platform::utf8ToUtf16(entry);
  if (!decoded) return std::nullopt;
  std::u16string_view text = platform::trimmedWhitespaceAndNewlines(*decoded);
  if (text.ends_with(u'.')) text.remove_suffix(1);
  std::string utf8 = platform::utf16ToUtf8(text);
  // The limit counts UTF-8 bytes, as in the ASCII branch, not UTF-16 units.
  if (utf8.empty() || utf8.size() > kMaxEntryBytes) return std::nullopt;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const char32_t c = platform::codePointAt(text, i, &length);
    if (platform::isWhitespaceOrNewline(c) || platform::isControl(c)) return std::nullopt;
    // The range test must come before the cast: U+1002F cut to 16 bits is 0x002F, which would be
    // mistaken for "/".
    if (c < 0x80 && kRefusedCharacters.find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
      return std::nullopt;
    }
    // A character outside the basic plane takes two units, so a fixed step of one would land in
    // the middle of a pair.
    i += length;
  }
  return utf8;
}

}  // namespace

nlohmann::json encodeWebBlockingConfiguration(const WebBlockingConfiguration& configuration) {
  return nlohmann::json{{"isEnabled", configuration.isEnabled},
                        {"automaticUpdates", configuration.automaticUpdates},
                        {"siteExceptions", configuration.siteExceptions},
                        {"blockedDomains", configuration.blockedDomains}};
}

WebBlockingConfiguration decodeWebBlockingConfiguration(const nlohmann::json& json) {
  const platform::JsonObjectReader reader(json);
  WebBlockingConfiguration configuration;
  // These defaults repeat the initialisers of the struct. Change both together, or a record
  // without the member would differ from having no record.
  configuration.isEnabled = reader.optionalBool("isEnabled").value_or(true);
  configuration.automaticUpdates = reader.optionalBool("automaticUpdates").value_or(true);
  if (auto value = reader.optional("siteExceptions")) configuration.siteExceptions = stringList(*value);
  if (auto value = reader.optional("blockedDomains")) configuration.blockedDomains = stringList(*value);
  return configuration;
}

WebBlockingConfiguration storedWebBlockingConfiguration(const std::optional<nlohmann::json>& stored) {
  if (!stored) return {};
  try {
    return decodeWebBlockingConfiguration(*stored);
  } catch (const platform::JsonDecodeError&) {
    return {};
  }
}

std::optional<std::string> normalizedBlockingDomain(std::string_view entry) {
  const std::optional<std::string> checked = checkedEntry(entry);
  if (!checked) return std::nullopt;
  const std::string& utf8 = *checked;

  // The strict parser refuses non-ASCII names outright rather than converting them.
  const std::optional<platform::Url> url = platform::Url::parse("https://" + utf8);
  if (!url) return std::nullopt;
  const std::optional<std::string> decodedHost = url->decodedHost();
  if (!decodedHost) return std::nullopt;
  const std::string host = platform::asciiLowercased(*decodedHost);
  if (host.size() > kMaxHostBytes) return std::nullopt;
  if (std::any_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; })) {
    return std::nullopt;
  }
  // For "a.example" the first pass checks "a" and drops two bytes, the second checks "example" and
  // stops. The check precedes the break so that the last label is tested too; a name without a dot
  // passes through once.
  std::string_view rest = host;
  for (;;) {
    const std::size_t dot = rest.find('.');
    if (!isValidLabel(rest.substr(0, dot))) return std::nullopt;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // Digits and dots alone are an IP address or a number, never a name.
  if (std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
    return std::nullopt;
  }
  return host;
}

std::vector<std::string> validatedBlockingDomains(const std::vector<std::string>& entries) {
  if (entries.size() > kMaxBlockingListEntries) {
    throw WebBlockingLegacy::Failure::limit("more than 1,000 custom domains/site exceptions");
  }
  std::vector<std::string> hosts;
  hosts.reserve(entries.size());
  for (const std::string& entry : entries) {
    std::optional<std::string> host = normalizedBlockingDomain(entry);
    if (!host) throw WebBlockingLegacy::Failure::invalidHost(entry);
    hosts.push_back(std::move(*host));
  }
  // Sorting has to come first because std::unique drops only neighbouring duplicates.
  // "Example.com" and "example.com." both normalise to "example.com" and leave one host, whatever
  // their order in the list.
  std::sort(hosts.begin(), hosts.end());
  hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
  return hosts;
}

}  // namespace wrenloft
