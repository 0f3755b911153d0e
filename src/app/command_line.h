#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft {

// What the program's arguments ask for, read before any window or display exists, so that
// --help and --version answer on a machine without a display.
struct CommandLine {
  enum class Action { launch, showHelp, showVersion, refuse };

  Action action = Action::launch;
  // argv[0], as the program was started.
  std::string program;
  // The documents to open, as given and in order.
  std::vector<std::string> documents;
  // Qt's own options (-platform, -display, -session…) with their values, for QApplication.
  std::vector<std::string> toolkitArguments;
  // Why the arguments were refused (Action::refuse).
  std::string error;
};

CommandLine parseCommandLine(int argc, char* argv[]);
std::string commandLineUsage();
// "Wrenloft <version>".
std::string versionLine();

// Prints the help, the version or the refusal and gives the exit status; none when the
// arguments ask for a launch.
std::optional<int> answerWithoutLaunching(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

// The argument vector QApplication is given: the program and Qt's own options, nothing else,
// so that no document name is ever read as one of Qt's options. Lives as long as the
// application, which keeps a reference to its count.
class ToolkitArguments {
 public:
  explicit ToolkitArguments(const CommandLine& commandLine);
  ToolkitArguments(const ToolkitArguments&) = delete;
  ToolkitArguments& operator=(const ToolkitArguments&) = delete;

  int& argc() { return argc_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
  int argc_ = 0;
};

}  // namespace wrenloft
