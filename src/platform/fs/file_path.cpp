/*
 * Splits, joins and tidies paths purely as text. The component and extension functions first drop
 * trailing slashes through one helper, so "a/b.txt/" is treated like "a/b.txt", and the extension
 * functions all rely on one search for the dot. standardizedPath() works separately, rebuilding
 * the path from its components.
 */
#include "platform/fs/file_path.h"

#include <vector>

namespace wrenloft::platform {

namespace {

// One character always stays, so "///" becomes "/" and the root is not mistaken for an empty path.
std::string_view withoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// Bytes outside A to Z pass through, which leaves multi-byte UTF-8 characters intact whatever the
// locale.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of the extension's dot within `path`, or npos.
std::size_t extensionDot(std::string_view path) {
  path = withoutTrailingSlashes(path);
  std::size_t componentStart = path.rfind('/');
  componentStart = componentStart == std::string_view::npos ? 0 : componentStart + 1;
  std::size_t dot = path.rfind('.');
  // The dot must lie inside the last component, past its first character and before its last. In
  // "/x/.bashrc" both the component and the dot are at 3, so there is none; in "a.b/c" the dot at
  // 1 lies before the component at 4.
  if (dot == std::string_view::npos || dot <= componentStart || dot + 1 >= path.size()) {
    return std::string_view::npos;
  }
  return dot;
}

}  // namespace

std::string pathExtension(std::string_view path) {
  std::size_t dot = extensionDot(path);
  if (dot == std::string_view::npos) return {};
  return std::string(withoutTrailingSlashes(path).substr(dot + 1));
}

std::string lowercasedPathExtension(std::string_view path) {
  std::string extension = pathExtension(path);
  for (char& c : extension) c = asciiLower(c);
  return extension;
}

bool hasPathExtension(std::string_view path, std::string_view extension) {
  std::string lowered(extension);
  for (char& c : lowered) c = asciiLower(c);
  // An empty `extension` matches nothing, not even a path without one.
  return !lowered.empty() && lowercasedPathExtension(path) == lowered;
}

std::string lastPathComponent(std::string_view path) {
  path = withoutTrailingSlashes(path);
  if (path == "/") return "/";
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string deletingPathExtension(std::string_view path) {
  std::size_t dot = extensionDot(path);
  if (dot == std::string_view::npos) return std::string(path);
  // Trimming only shortens the end, so the dot's index also fits the untrimmed path.
  return std::string(path.substr(0, dot));
}

std::string appendingPathExtension(std::string_view path, std::string_view extension) {
  std::string result(withoutTrailingSlashes(path));
  if (extension.empty()) return result;
  result.push_back('.');
  result.append(extension);
  return result;
}

std::string deletingLastPathComponent(std::string_view path) {
  path = withoutTrailingSlashes(path);
  if (path == "/") return "/";
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  std::string_view parent = path.substr(0, slash);
  while (parent.size() > 1 && parent.back() == '/') parent.remove_suffix(1);
  // For "/a" the slash is at 0 and the parent comes out empty, which means the root.
  return parent.empty() ? std::string("/") : std::string(parent);
}

std::string appendingPathComponent(std::string_view path, std::string_view component) {
  while (!component.empty() && component.front() == '/') component.remove_prefix(1);
  std::string result(path);
  while (!result.empty() && result.back() == '/') result.pop_back();
  if (result.empty() && !path.empty()) result = "/";  // the root itself
  // An empty `path` gets no slash, so a bare component stays relative.
  if (!result.empty() && result.back() != '/') result.push_back('/');
  result.append(component);
  return result;
}

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

// For example, "/a/./b//../c/" gives "/a/c" and "a/.." gives ".".
std::string standardizedPath(std::string_view path) {
  if (path.empty()) return {};
  const bool absolute = isAbsolutePath(path);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A kept ".." cannot be cancelled by another one, so "../../x" stays whole.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result.push_back('/');
    result.append(parts[i]);
  }
  if (result.empty()) result = ".";
  return result;
}

}  // namespace wrenloft::platform
