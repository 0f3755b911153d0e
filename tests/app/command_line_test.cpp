// The program's arguments: documents, Qt's own options, --help, --version, "--" and the refusal
// of anything else, decided before any window exists.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace wrenloft {
namespace {

using Action = CommandLine::Action;
using Strings = std::vector<std::string>;

// The arguments come by value because parseCommandLine gets writable char pointers, and this copy
// can lend them. The pointers lead into strings that die on return, so a test may read only what
// the returned CommandLine holds itself.
CommandLine parse(Strings arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/wrenloft");
  std::vector<char*> argv;
  // The pointers are taken only after the program name is in place: inserting it moves the
  // strings, which would leave earlier pointers dangling.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // As in main, a null pointer ends argv but argc does not count it: for {"a.md"}, argc is 2 and
  // argv holds 3 pointers.
  argv.push_back(nullptr);
  return parseCommandLine(int(arguments.size()), argv.data());
}

// Each row gives the arguments after the program name. Only the first "--" is taken as a mark:
// {"--", "-x.md", "--help", "--"} yields three documents, the last of them "--" itself. An option
// of Qt's that takes a value claims the next argument unseen, which is why "--help" after
// "-qwindowtitle" does not show the help.
TEST(CommandLineTest, SortsArgumentsIntoDocumentsQtOptionsAndAnswers) {
  const struct {
    const char* name;
    Strings arguments;
    Action action;
    Strings documents;
    Strings toolkit;
  } cases[] = {
      {"nothing: a plain launch", {}, Action::launch, {}, {}},
      {"documents in the order given",
       {"b.md", "a.txt", "Draft.wrenloft"},
       Action::launch,
       {"b.md", "a.txt", "Draft.wrenloft"},
       {}},
      {"--help after a document", {"a.md", "--help"}, Action::showHelp, {"a.md"}, {}},
      {"-h", {"-h"}, Action::showHelp, {}, {}},
      {"--version", {"--version", "a.md"}, Action::showVersion, {}, {}},
      {"-- ends the options", {"--", "-x.md", "--help", "--"}, Action::launch, {"-x.md", "--help", "--"}, {}},
      {"a lone dash is a name", {"-"}, Action::launch, {"-"}, {}},
      {"an empty argument is a name", {""}, Action::launch, {""}, {}},
      {"Qt's options keep their values",
       {"-platform", "offscreen", "a.md", "--style", "fusion", "-session", "1-2"},
       Action::launch,
       {"a.md"},
       {"-platform", "offscreen", "--style", "fusion", "-session", "1-2"}},
      {"Qt's joined and bare options",
       {"-style=fusion", "-reverse", "--qmljsdebugger=port:1234", "notes.md"},
       Action::launch,
       {"notes.md"},
       {"-style=fusion", "-reverse", "--qmljsdebugger=port:1234"}},
      {"a value that looks like an option",
       {"-qwindowtitle", "--help"},
       Action::launch,
       {},
       {"-qwindowtitle", "--help"}},
      {"Qt's options after -- are names", {"--", "-platform", "xcb"}, Action::launch, {"-platform", "xcb"}, {}},
      {"--help after -- is a name", {"--", "--version"}, Action::launch, {"--version"}, {}},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, c.action) << c.name;
    EXPECT_EQ(line.program, "/usr/bin/wrenloft") << c.name;
    // Documents and toolkit arguments are compared for a launch only; in the rows for help and
    // version those two columns are not checked.
    if (c.action == Action::launch) {
      EXPECT_EQ(line.documents, c.documents) << c.name;
      EXPECT_EQ(line.toolkitArguments, c.toolkit) << c.name;
    }
  }
}

// The error quotes the option as it was typed, including a joined value such as "=yes". Near
// misses are refused too: "-help" is neither "-h" nor "--help".
TEST(CommandLineTest, RefusesUnknownOptionsAndOptionsWithoutTheirValue) {
  const struct {
    Strings arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"a.md", "-x.md"}, "unknown option '-x.md'"},
      {{"-help"}, "unknown option '-help'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"--platform=offscreen"}, "unknown option '--platform=offscreen'"},
      // The first refusal or answer wins, as the options are read in order.
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"a.md", "-platform"}, "option '-platform' needs a value"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, Action::refuse) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

// Reads back all that was written to a temporary stream. The rewind is needed because writing
// leaves the position at the end, and C demands repositioning between a write and a read on the
// same stream. The loop ends when fread returns 0, so texts longer than the buffer come through
// whole.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  return text;
}

// An empty status means that the program should go on and launch, with nothing printed. Otherwise
// the status is the exit code: 0 for an answer, 2 for a refusal.
TEST(CommandLineTest, AnswersHelpAndVersionOnStandardOutputAndRefusalsOnStandardErrorWithTheUsage) {
  const struct {
    Strings arguments;
    std::optional<int> status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"a.md"}, std::nullopt, "", ""},
      {{"--help"}, 0, commandLineUsage(), ""},
      {{"--version"}, 0, versionLine() + "\n", ""},
      {{"--bogus"}, 2, "", "wrenloft: unknown option '--bogus'\n" + commandLineUsage()},
  };
  for (const auto& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Without both streams the calls below would work on null, so the test ends here.
    ASSERT_TRUE(out && err);
    EXPECT_EQ(answerWithoutLaunching(parse(c.arguments), out, err), c.status) << c.arguments.front();
    EXPECT_EQ(contents(out), c.out) << c.arguments.front();
    EXPECT_EQ(contents(err), c.err) << c.arguments.front();
    std::fclose(out);
    std::fclose(err);
  }
  EXPECT_TRUE(commandLineUsage().starts_with("Usage: wrenloft [OPTION]... [FILE]...\n"));
  EXPECT_TRUE(versionLine().starts_with("Wrenloft "));
}

// "-reverse" is one of Qt's options, but after "--" it is a document, so three arguments remain
// for Qt: the program, "-platform" and its value.
TEST(CommandLineTest, QtIsGivenOnlyTheProgramAndItsOwnOptions) {
  CommandLine line = parse({"-platform", "offscreen", "a.md", "--", "-reverse"});
  ToolkitArguments toolkit(line);
  // This must hold before the entries are read by index.
  ASSERT_EQ(toolkit.argc(), 3);
  EXPECT_STREQ(toolkit.argv()[0], "/usr/bin/wrenloft");
  EXPECT_STREQ(toolkit.argv()[1], "-platform");
  EXPECT_STREQ(toolkit.argv()[2], "offscreen");
  EXPECT_EQ(toolkit.argv()[3], nullptr);
  EXPECT_EQ(line.documents, (Strings{"a.md", "-reverse"}));
}

}  // namespace
}  // namespace wrenloft
