/*
 * Checks how help text becomes topics, sections and blocks, how titles and links become lookup
 * keys, and how inline marks become styled runs. Most tests pass literal UTF-16 text straight to
 * the parsing functions, so they need no files. The last test goes through the resource lookup and
 * the file system instead, first with the shipped help file, then with an empty folder and an
 * empty file. The ids matter throughout: topics are looked up by the slug that their titles give,
 * and section and block ids are built from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/help_document.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

// A block holds either a paragraph or a bullet list; std::get throws if it is the other kind, so a
// block of the wrong kind fails the test.
std::u16string paragraph(const HelpBlock& block) { return std::get<std::u16string>(block.content); }
std::vector<std::u16string> bullets(const HelpBlock& block) { return std::get<HelpBulletList>(block.content).items; }

// Lines before the first "# " heading are dropped. The first paragraph of a topic is its intro,
// with its lines trimmed and joined by a space; what follows before any "## " heading goes to a
// section named "Notes". A mark counts only with a space after it, so "-two" and "#NotHeading" are
// joined into one paragraph.
TEST(HelpDocumentTest, ParsesTopicsSectionsAndBlocksLineByLine) {
  const auto topics = parseHelpDocument(
      u"Stray text\n- stray item\n## Stray section\n"
      u"# Getting Started\nFirst line\n  second line\n\nSecond paragraph\n- one\n-two\n#NotHeading\n\n"
      u"  ## Basics  \n\n## Keyboard Shortcuts\nPress keys.\n"
      u"# !!!\n- item\n# ?\n# Start Here\n# Start-Here\n");
  ASSERT_EQ(topics.size(), 5u);
  const HelpTopic& first = topics[0];
  EXPECT_EQ(first.id, u"getting-started");
  EXPECT_EQ(first.intro, u"First line second line");
  ASSERT_EQ(first.sections.size(), 3u);
  EXPECT_EQ(first.sections[0].title, u"Notes");
  ASSERT_EQ(first.sections[0].blocks.size(), 3u);
  EXPECT_EQ(paragraph(first.sections[0].blocks[0]), u"Second paragraph");
  EXPECT_EQ(bullets(first.sections[0].blocks[1]), (std::vector<std::u16string>{u"one"}));
  EXPECT_EQ(paragraph(first.sections[0].blocks[2]), u"-two #NotHeading");
  EXPECT_EQ(first.sections[1].title, u"Basics");
  EXPECT_TRUE(first.sections[1].blocks.empty());
  // The id is the topic's id, the section's slug and its position: Notes is 0, Basics 1, Keyboard
  // Shortcuts 2. A block appends its own position in the section.
  EXPECT_EQ(first.sections[2].id, u"getting-started-keyboard-shortcuts-2");
  EXPECT_EQ(first.sections[2].blocks[0].id, u"getting-started-keyboard-shortcuts-2-0");
  // A title of punctuation only: the position names the topic; bullets go to "Notes".
  EXPECT_EQ(topics[1].id, u"topic-1");
  EXPECT_EQ(topics[1].intro, kHelpDefaultIntro);
  // The section id starts from the title's slug, which is empty for "!!!", and not from the
  // replacement id "topic-1"; hence the leading dash.
  EXPECT_EQ(topics[1].sections[0].id, u"-notes-0");
  EXPECT_EQ(topics[2].id, u"topic-2");
  // Titles with the same slug share one id; a lookup finds the first.
  EXPECT_EQ(topics[3].id, topics[4].id);
  EXPECT_EQ(HelpDocument::topicID(u"START here!", topics), u"start-here");
  EXPECT_EQ(HelpDocument::topicID(u"getting-started", topics), u"getting-started");
  EXPECT_EQ(HelpDocument::topicID(u"nowhere", topics), std::nullopt);
}

// With LF, two adjacent lines join into one paragraph; with CRLF the second line starts a new one,
// so "next line" leaves the intro and lands in a section. A "## " heading alone does not open a
// topic.
TEST(HelpDocumentTest, CrLfBreaksEveryParagraphAndEmptyTextHasNoTopic) {
  const auto topics = parseHelpDocument(u"# T\r\nintro one\r\nnext line\r\n");
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_EQ(topics[0].intro, u"intro one");
  ASSERT_EQ(topics[0].sections.size(), 1u);
  EXPECT_EQ(paragraph(topics[0].sections[0].blocks[0]), u"next line");
  EXPECT_TRUE(parseHelpDocument(u"").empty());
  EXPECT_TRUE(parseHelpDocument(u"no heading\n## Section").empty());
}

// Each run of other characters between letters or digits becomes one dash, and none is kept at the
// ends. Letters beyond ASCII stay and are lowercased, as "Ça" shows. For links, the slashes around
// the name are dropped, but the scheme must be lowercase "help".
TEST(HelpDocumentTest, SlugsAndLinkKeys) {
  EXPECT_EQ(helpSlug(u"What's New?"), u"what-s-new");
  EXPECT_EQ(helpSlug(u"Ça Va 2"), u"ça-va-2");
  EXPECT_EQ(helpSlug(u"!!!"), u"");
  EXPECT_EQ(helpLinkKey("help://start-here"), u"start-here");
  EXPECT_EQ(helpLinkKey("help:/start-here/"), u"start-here");
  EXPECT_EQ(helpLinkKey("help:///start-here"), u"start-here");
  EXPECT_EQ(helpLinkKey("https://example.com/help"), std::nullopt);
  EXPECT_EQ(helpLinkKey("HELP://start-here"), std::nullopt);
}

TEST(HelpDocumentTest, HelpTextRunsKeepBlockMarksLiteral) {
  const auto runs = markdownHelpRuns(u"# not a heading with **bold** and [a link](help://x)");
  std::u16string text;
  bool sawStrong = false, sawLink = false;
  for (const auto& run : runs) {
    text += run.text;
    sawStrong |= run.strong;
    sawLink |= run.link == u"help://x";
  }
  // The heading mark stays in the text, while the marks of the bold text and the link are gone.
  EXPECT_EQ(text, u"# not a heading with bold and a link");
  EXPECT_TRUE(sawStrong);
  EXPECT_TRUE(sawLink);
  EXPECT_EQ(markdownHelpRuns(u"1. first").front().text, u"1. first");

  // Inline marks at a line's start are inline Markdown; only what would open a block is literal.
  struct Case {
    std::u16string_view text;
    std::u16string shown;
    std::u16string emphasised;  // the text of the emphasis or code run, if one is expected
  };
  const Case cases[] = {
      {u"*Repeats* lists repeated words.", u"Repeats lists repeated words.", u"Repeats"},
      {u"_Flow_ comments on rhythm.", u"Flow comments on rhythm.", u"Flow"},
      {u"**Splits** offers drafts.", u"Splits offers drafts.", u"Splits"},
      {u"`Ctrl+E` makes code.", u"Ctrl+E makes code.", u"Ctrl+E"},
      {u"First line\n*Second* line", u"First line\nSecond line", u"Second"},
      {u"* a bullet", u"* a bullet", u""},
      {u"- a dash", u"- a dash", u""},
      {u"---", u"---", u""},
      {u"***", u"***", u""},
      {u"## Heading", u"## Heading", u""},
      {u"#hashtag", u"#hashtag", u""},
      {u"> quoted", u"> quoted", u""},
      {u"```", u"```", u""},
      {u"2) second", u"2) second", u""},
      {u"2024 was a year.", u"2024 was a year.", u""},
  };
  for (const Case& c : cases) {
    std::u16string shown;
    std::u16string emphasised;
    // Strong runs count as emphasised here too, so the "**Splits**" row expects "Splits" in the
    // same column. For block marks the column is empty, which proves that no run was styled.
    for (const auto& run : markdownHelpRuns(c.text)) {
      shown += run.text;
      if (run.emphasis || run.strong || run.code) emphasised += run.text;
    }
    EXPECT_EQ(shown, c.shown) << ::testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(emphasised, c.emphasised) << ::testing::PrintToString(std::u16string(c.text));
  }
}

TEST(HelpDocumentTest, LoadsTheShippedFileAndFallsBackWithoutOne) {
  platform::Resources shipped;
  const auto path = shipped.find(kHelpResourceName);
  ASSERT_TRUE(path.has_value());
  // Binary mode keeps carriage returns from being translated away before the search for them. They
  // matter because CRLF would split the paragraphs of the help file.
  std::ifstream file(*path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str().find('\r'), std::string::npos);
  const HelpDocument document = HelpDocument::loadBundled(shipped, platform::localFileSystem());
  // A failed load would also give a usable document, so the result must differ from the fallback
  // to prove that the file was read.
  EXPECT_NE(document, HelpDocument::fallback());
  EXPECT_GT(document.topics.size(), 1u);

  platform::TemporaryFolder folder;
  // This lookup answers for one variable only and points it at the new, still empty folder, so no
  // help file is found.
  platform::Resources empty([&](std::string_view name) -> std::optional<std::string> {
    if (name == "WRENLOFT_RESOURCES_DIR") return folder.path();
    return std::nullopt;
  }, folder.child("prefix"));
  EXPECT_EQ(HelpDocument::loadBundled(empty, platform::localFileSystem()), HelpDocument::fallback());
  // The temporary stream closes at the end of this statement, so the empty file exists before the
  // next load. Its text parses to no topic, yet the document must still have a first one.
  std::ofstream(folder.child("WrenloftHelp.md")) << "";
  EXPECT_EQ(HelpDocument::loadBundled(empty, platform::localFileSystem()).topics[0].title, u"Start Here");
}

}  // namespace
}  // namespace wrenloft
