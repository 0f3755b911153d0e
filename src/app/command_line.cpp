/*
 * Sorts the program's arguments into documents to open, options for Qt, and requests that end the
 * program before it launches. parseCommandLine() fills a CommandLine, and answerWithoutLaunching()
 * turns it into an exit status or lets the launch go on. For a launch, ToolkitArguments rebuilds
 * an argument vector from the program name and the Qt options alone. An option that is not
 * recognised is refused and never taken for a document.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef WRENLOFT_VERSION
#error "the build names the version"
#endif

namespace wrenloft {
namespace {

// The options QGuiApplication, QApplication and the X11 platform plugin read themselves. Qt takes
// each with one dash or two.
constexpr std::array<std::string_view, 13> kToolkitOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "name",          "style",
    "stylesheet"};
// These stand alone: the argument after one of them is read as an argument of its own.
constexpr std::array<std::string_view, 5> kToolkitFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// Taken only as "-name=value".
constexpr std::array<std::string_view, 3> kToolkitOptionsWithJoinedValue = {"style", "stylesheet", "qmljsdebugger"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Reads from left to right and stops at the first help, version or refused option. So "--help
// --bogus" shows the help, while "--bogus --help" is refused.
CommandLine parseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  // A program can be started with an empty argument vector; the name then stays empty and
  // ToolkitArguments puts in a default.
  if (argc > 0 && argv[0] != nullptr) line.program = argv[0];
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" is a name, as it is to every program that takes files.
    if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
      line.documents.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      line.action = CommandLine::Action::showHelp;
      return line;
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::showVersion;
      return line;
    }
    // Drops one dash or two for the look-up only, so "-platform" and "--platform" both give
    // "platform"; the argument is passed on as it was typed.
    const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    // For "-style=fusion" the equals sign is at 5 and "style" is looked up. "-platform=xcb"
    // matches none of the lists, since the others are compared with the whole name, and is
    // refused.
    if (equals != std::string_view::npos && contains(kToolkitOptionsWithJoinedValue, name.substr(0, equals))) {
      line.toolkitArguments.emplace_back(argument);
    } else if (contains(kToolkitFlags, name)) {
      line.toolkitArguments.emplace_back(argument);
    } else if (contains(kToolkitOptionsWithValue, name)) {
      if (i + 1 >= argc) {
        line.action = CommandLine::Action::refuse;
        line.error = "option '" + std::string(argument) + "' needs a value";
        return line;
      }
      line.toolkitArguments.emplace_back(argument);
      // The next argument is the value whatever it looks like, so in "-platform --help" the help
      // is not shown. Advancing i keeps the value from being read again as an option or document.
      line.toolkitArguments.emplace_back(argv[++i]);
    } else {
      line.action = CommandLine::Action::refuse;
      line.error = "unknown option '" + std::string(argument) + "'";
      return line;
    }
  }
  return line;
}

std::string commandLineUsage() {
  return "Usage: wrenloft [OPTION]... [FILE]...\n"
         "Opens each FILE in Wrenloft: a Markdown or plain-text file, or a Wrenloft project\n"
         "(.wrenloft, .fernwick). A Wrenloft that is already running opens them in its window.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "  --             read every later argument as a FILE, even one that starts with '-'\n"
         "\n"
         "Qt's own options, such as -platform, -display, -style and -session, go to Qt.\n";
}

std::string versionLine() { return "Wrenloft " WRENLOFT_VERSION; }

std::optional<int> answerWithoutLaunching(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
  switch (commandLine.action) {
    case CommandLine::Action::launch: return std::nullopt;
    case CommandLine::Action::showHelp:
      std::fputs(commandLineUsage().c_str(), out);
      // Output is buffered, so a failed write, as on a full disk, may only show at the flush; the
      // status is then 1.
      return std::fflush(out) == 0 ? 0 : 1;
    case CommandLine::Action::showVersion:
      std::fputs((versionLine() + "\n").c_str(), out);
      return std::fflush(out) == 0 ? 0 : 1;
    case CommandLine::Action::refuse:
      std::fputs(("wrenloft: " + commandLine.error + "\n").c_str(), err);
      std::fputs(commandLineUsage().c_str(), err);
      return 2;
  }
  // Reached only if the action holds a value outside the enumeration, which counts as a refusal.
  return 2;
}

// The pointers are taken once storage_ is complete, because growing the vector would move the
// strings and leave earlier pointers dangling. The closing null is not counted: "wrenloft -style
// fusion" gives a count of 3 and four pointers.
ToolkitArguments::ToolkitArguments(const CommandLine& commandLine) {
  storage_.push_back(commandLine.program.empty() ? std::string("wrenloft") : commandLine.program);
  storage_.insert(storage_.end(), commandLine.toolkitArguments.begin(), commandLine.toolkitArguments.end());
  for (std::string& argument : storage_) pointers_.push_back(argument.data());
  argc_ = int(storage_.size());
  pointers_.push_back(nullptr);
}

}  // namespace wrenloft
