#pragma once

#include <string>
#include <string_view>

namespace wrenloft::platform {

// Path arithmetic with the platform's lexical semantics: no file-system access and no symlink
// resolution. Paths are native (UTF-8) byte strings; "/" is the only separator.

// The text after the last "." of the last component, without the dot; empty when the component
// has no dot, starts with its only dot (".bashrc") or ends with one ("name.").
std::string pathExtension(std::string_view path);

// pathExtension() with ASCII letters lower-cased, for comparing extensions.
std::string lowercasedPathExtension(std::string_view path);

// True when the extension equals `extension` ASCII case-insensitively.
bool hasPathExtension(std::string_view path, std::string_view extension);

// The last component, ignoring trailing slashes; "/" for the root, empty for an empty path.
std::string lastPathComponent(std::string_view path);

// The path without "." and its extension (trailing slashes dropped); unchanged when there is no
// extension.
std::string deletingPathExtension(std::string_view path);

// The path with `extension` appended after a "."; unchanged when `extension` is empty.
std::string appendingPathExtension(std::string_view path, std::string_view extension);

// The folder holding the last component: "/" for a top-level item, "" for a bare name.
std::string deletingLastPathComponent(std::string_view path);

// `component` appended with exactly one "/" between.
std::string appendingPathComponent(std::string_view path, std::string_view component);

bool isAbsolutePath(std::string_view path);

// Collapses repeated slashes, drops "." components and trailing slashes, and lets ".." remove the
// component before it. ".." never climbs above the root of an absolute path; leading ".." of a
// relative path stay. An empty result of a relative path is ".".
std::string standardizedPath(std::string_view path);

}  // namespace wrenloft::platform
