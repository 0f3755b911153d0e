#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/print/print_inline_markdown.h"

namespace wrenloft {

namespace platform {
class Resources;
class FileSystem;
}  // namespace platform

// The help file's content, read line by line: topics ("# "), sections ("## "), bullet lists
// ("- ") and paragraphs; any other Markdown stays inside the text for the inline reader.

struct HelpBulletList {
  std::vector<std::u16string> items;
  bool operator==(const HelpBulletList&) const = default;
};
// A paragraph's text, or one list of bullet items.
using HelpBlockContent = std::variant<std::u16string, HelpBulletList>;

struct HelpBlock {
  std::u16string id;
  HelpBlockContent content;
  bool operator==(const HelpBlock&) const = default;
};

struct HelpSection {
  std::u16string id;
  std::u16string title;
  std::vector<HelpBlock> blocks;
  bool operator==(const HelpSection&) const = default;
};

struct HelpTopic {
  std::u16string id;
  std::u16string title;
  std::u16string intro;
  std::vector<HelpSection> sections;
  bool operator==(const HelpTopic&) const = default;
};

inline constexpr std::string_view kHelpResourceName = "WrenloftHelp.md";
inline constexpr std::u16string_view kHelpDefaultIntro = u"Wrenloft helps you stay close to the draft.";

struct HelpDocument {
  std::vector<HelpTopic> topics;  // never empty once loaded

  // The help file among the resources, parsed; the fallback when it is missing, unreadable, not
  // UTF-8 or holds no topic.
  static HelpDocument loadBundled(const platform::Resources& resources, const platform::FileSystem& fileSystem);
  static HelpDocument fallback();
  // The id of the first topic whose id or title slug equals the key's slug.
  static std::optional<std::u16string> topicID(std::u16string_view linkKey, const std::vector<HelpTopic>& topics);

  bool operator==(const HelpDocument&) const = default;
};

// Parses the whole help text into topics (possibly none).
std::vector<HelpTopic> parseHelpDocument(std::u16string_view text);

// Lower-cased, cut at everything but letters, marks and digits, the pieces joined with "-".
std::u16string helpSlug(std::u16string_view text);

}  // namespace wrenloft

namespace wrenloft {

// The topic part of a help link ("help://topic", "help:/topic", "help:///topic"): the host when
// it has one, else the path without its outer slashes. None when the scheme is not exactly
// "help" (such links open outside the help window).
std::optional<std::u16string> helpLinkKey(std::string_view url);

// A run of help text as inline Markdown: emphasis, strong, code and links; block marks at line
// starts are shown as written and line breaks are kept. Anything the inline reader cannot take
// as one paragraph shows as plain text.
std::vector<platform::InlineMarkdownSpan> markdownHelpRuns(std::u16string_view text);

}  // namespace wrenloft
