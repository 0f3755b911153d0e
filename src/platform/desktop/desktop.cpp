/*
 * Builds file URIs byte by byte, without interpreting the path's encoding.
 */
#include "platform/desktop/desktop.h"

namespace wrenloft::platform {

namespace {

bool isUnreservedOrSlash(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

}  // namespace

std::string fileUriForPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  uri.reserve(uri.size() + path.size());
  for (const char c : path) {
    // Unsigned, because a negative char would give a wrong index into the digits.
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreservedOrSlash(byte)) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      // High half first: a space, 0x20, becomes %20, and the bytes C3 A9 become %C3%A9.
      uri.push_back(kHex[byte >> 4]);
      uri.push_back(kHex[byte & 0x0F]);
    }
  }
  return uri;
}

}  // namespace wrenloft::platform
