/*
 * Gives the export tests text conversion, ready-made inline runs, and access to files and command
 * line tools. A test that checks output with an outside reader writes the bytes into a
 * ScratchFolder, quotes the path for the shell, runs the tool and looks at the exit code together
 * with the captured output.
 */
#pragma once

#include <string>
#include <string_view>

#include "exports/export_inline_run.h"
#include "platform/unicode/utf.h"

namespace wrenloft::testing {

// UTF-16 text from UTF-8 source literals, so test tables stay readable.
inline std::u16string u16(std::string_view utf8) {
  // The input must be well-formed UTF-8: a lead byte that fits none of the first three patterns is
  // taken as the start of four bytes. For example C3 A9 gives c = 3 and extra = 1, then (3 << 6) |
  // 0x29 = 0xE9.
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    char32_t c = 0;
    size_t extra = 0;
    if (byte < 0x80) {
      c = byte;
    } else if ((byte >> 5) == 0x6) {
      c = byte & 0x1F, extra = 1;
    } else if ((byte >> 4) == 0xE) {
      c = byte & 0x0F, extra = 2;
    } else {
      c = byte & 0x07, extra = 3;
    }
    // The size check stops a sequence cut short at the end of the text from reading past it.
    for (size_t k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += extra + 1;
    // Code points past the 16-bit range become a surrogate pair: U+1F30A less 0x10000 is 0xF30A,
    // whose upper bits give D83C and lower ten bits DF0A.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

inline std::string u8(std::u16string_view text) { return platform::utf16ToUtf8(text); }

// Inline runs of each kind, for expectations.
inline ExportInlineRun plainRun(std::u16string text) {
  // The other builders start from this run, so each differs from a plain one in a single field.
  ExportInlineRun run;
  run.text = std::move(text);
  return run;
}
inline ExportInlineRun boldRun(std::u16string text) {
  auto run = plainRun(std::move(text));
  run.isBold = true;
  return run;
}
inline ExportInlineRun italicRun(std::u16string text) {
  auto run = plainRun(std::move(text));
  run.isItalic = true;
  return run;
}
inline ExportInlineRun codeRun(std::u16string text) {
  auto run = plainRun(std::move(text));
  run.isCode = true;
  return run;
}
inline ExportInlineRun strikeRun(std::u16string text) {
  auto run = plainRun(std::move(text));
  run.isStrikethrough = true;
  return run;
}
inline ExportInlineRun linkRun(std::u16string text, std::u16string target) {
  auto run = plainRun(std::move(text));
  run.link = std::move(target);
  return run;
}

}  // namespace wrenloft::testing

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace wrenloft::testing {

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wrenloft-exports-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the pattern is a writable string and becomes
    // the path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  // The stream closes on return, so a tool started next finds the whole file.
  out << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened yields an empty string, so callers must check for that
  // themselves.
  content << in.rdbuf();
  return content.str();
}

inline bool toolAvailable(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolResult {
  // Stays -1 when the pipe cannot be opened, and is also -1 when the command ends by a signal.
  int exitCode = -1;
  std::string output;
};

// Runs a shell command line (arguments already quoted by the caller) and captures stdout and stderr.
inline ToolResult runTool(const std::string& commandLine) {
  ToolResult result;
  // The appended redirection binds to the last command of the line. A caller that wants stderr
  // kept out wraps its command in parentheses with a redirection of its own.
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk{};
  size_t n = 0;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
  int status = pclose(pipe);
  // pclose returns a wait status, not the exit code, so the code has to be unpacked from it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The path must not contain a single quote, which would end the quoting early.
inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::string fixturePath(const std::string& name) {
  return std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/exports/" + name;
}

}  // namespace wrenloft::testing
