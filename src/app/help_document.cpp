/*
 * Reads the bundled help text into topics, sections and blocks, resolves help links to topics and
 * prepares text for inline display. loadBundled() reads the file, parseHelpDocument() cuts it into
 * lines, and HelpDocumentBuilder gathers the lines and gives every part an id. Topic ids and link
 * keys both pass through helpSlug(), which is what lets a link find its topic; a change to the
 * slug rules changes both. markdownHelpRuns() works later, on one piece of text at a time, and
 * does not touch the parsed structure.
 */
#include "app/help_document.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "platform/format/url.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

// Passed to the read as its limit, 8 MiB.
constexpr std::uint64_t kHelpFileReadLimit = 8 * 1024 * 1024;

// Takes line feed, vertical tab, form feed and carriage return, then next line and Unicode's line
// and paragraph separators.
bool isHelpLineBreak(char16_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::u16string trimmedBlanks(std::u16string_view text) { return std::u16string(platform::trimmedWhitespace(text)); }

std::u16string trimmedAll(std::u16string_view text) {
  return std::u16string(platform::trimmedWhitespaceAndNewlines(text));
}

std::u16string decimal(std::size_t value) { return platform::utf8ToUtf16Lossy(std::to_string(value)); }

// Collects lines until something ends the run, then moves them into the open section or topic. At
// most one of paragraph_ and bullets_ holds lines at a time, since a line of one kind first
// flushes the other; this keeps the blocks in the order of the text.
class HelpDocumentBuilder {
 public:
  void line(std::u16string_view raw) {
    const std::u16string line = trimmedBlanks(raw);
    // The line is already trimmed, so a lone "#" is not a heading but paragraph text, and so is a
    // deeper heading such as "### More".
    if (line.starts_with(u"# ")) {
      // Pending text belongs to the part that is ending, so it is flushed before the section
      // closes, and the section closes before its topic. In another order the text would land in
      // the wrong place or be lost.
      flushParagraph();
      flushBullets();
      const std::u16string title = trimmedBlanks(std::u16string_view(line).substr(2));
      closeSection();
      closeTopic();
      currentTopic_ = WorkingTopic{title, {}, {}};
    } else if (line.starts_with(u"## ")) {
      flushParagraph();
      flushBullets();
      const std::u16string title = trimmedBlanks(std::u16string_view(line).substr(3));
      closeSection();
      // A section needs a topic to belong to; before the first "# " line the heading is dropped.
      if (currentTopic_) currentSection_ = WorkingSection{title, {}};
    } else if (line.starts_with(u"- ")) {
      flushParagraph();
      bullets_.push_back(trimmedBlanks(std::u16string_view(line).substr(2)));
    } else if (!line.empty()) {
      // Text right after a bullet ends the list and does not continue the item: "- a", "- b",
      // "text" gives one list of two items, then a paragraph.
      flushBullets();
      paragraph_.push_back(line);
    } else {
      flushParagraph();
      flushBullets();
    }
  }

  std::vector<HelpTopic> build() {
    // The text may end without a blank line or a further heading, so whatever is still open is
    // finished here.
    flushParagraph();
    flushBullets();
    closeSection();
    closeTopic();
    std::vector<HelpTopic> result;
    for (std::size_t i = 0; i < topics_.size(); ++i) {
      const WorkingTopic& working = topics_[i];
      const std::u16string slug = helpSlug(working.title);
      HelpTopic topic;
      topic.id = slug.empty() ? u"topic-" + decimal(i) : slug;
      topic.title = working.title;
      topic.intro = working.intro.empty() ? std::u16string(kHelpDefaultIntro) : working.intro;
      for (std::size_t j = 0; j < working.sections.size(); ++j) {
        const WorkingSection& workingSection = working.sections[j];
        HelpSection section;
        // The position keeps two sections of the same title apart. "Writing" as the first section
        // of "Start Here" becomes "start-here-writing-0", and its first block
        // "start-here-writing-0-0".
        section.id = slug + u"-" + helpSlug(workingSection.title) + u"-" + decimal(j);
        section.title = workingSection.title;
        for (std::size_t k = 0; k < workingSection.blocks.size(); ++k) {
          section.blocks.push_back({section.id + u"-" + decimal(k), workingSection.blocks[k]});
        }
        topic.sections.push_back(std::move(section));
      }
      result.push_back(std::move(topic));
    }
    return result;
  }

 private:
  struct WorkingSection {
    std::u16string title;
    std::vector<HelpBlockContent> blocks;
  };
  struct WorkingTopic {
    std::u16string title;
    std::u16string intro;
    std::vector<WorkingSection> sections;
  };

  // Joins the lines with spaces and finds a place for the text. Within a section it is a block;
  // before any section the first paragraph becomes the topic's intro, and the next one opens a
  // section titled "Notes".
  void flushParagraph() {
    if (paragraph_.empty()) return;
    std::u16string joined;
    for (std::size_t i = 0; i < paragraph_.size(); ++i) {
      if (i > 0) joined += u' ';
      joined += paragraph_[i];
    }
    // Cleared before the checks below, so that text dropped for want of a topic does not turn up
    // in the next one.
    paragraph_.clear();
    std::u16string text = trimmedAll(joined);
    if (text.empty() || !currentTopic_) return;
    if (currentSection_) {
      currentSection_->blocks.emplace_back(std::move(text));
    } else if (currentTopic_->intro.empty()) {
      currentTopic_->intro = std::move(text);
    } else {
      currentSection_ = WorkingSection{u"Notes", {}};
      currentSection_->blocks.emplace_back(std::move(text));
    }
  }

  void flushBullets() {
    if (bullets_.empty()) return;
    HelpBulletList list;
    for (const auto& item : bullets_) {
      std::u16string text = trimmedAll(item);
      if (!text.empty()) list.items.push_back(std::move(text));
    }
    bullets_.clear();
    if (list.items.empty() || !currentTopic_) return;
    // Bullets never serve as the intro, so a list ahead of the first section goes straight into
    // "Notes", even when the topic has no intro yet.
    if (!currentSection_) currentSection_ = WorkingSection{u"Notes", {}};
    currentSection_->blocks.emplace_back(std::move(list));
  }

  // Needs the topic still open, as the section moves into it; without a topic the section is
  // discarded.
  void closeSection() {
    if (currentSection_ && currentTopic_) currentTopic_->sections.push_back(std::move(*currentSection_));
    currentSection_.reset();
  }

  void closeTopic() {
    if (currentTopic_) topics_.push_back(std::move(*currentTopic_));
    currentTopic_.reset();
  }

  std::vector<WorkingTopic> topics_;
  std::optional<WorkingTopic> currentTopic_;
  std::optional<WorkingSection> currentSection_;
  std::vector<std::u16string> paragraph_;
  std::vector<std::u16string> bullets_;
};

}  // namespace

std::vector<HelpTopic> parseHelpDocument(std::u16string_view text) {
  HelpDocumentBuilder builder;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isHelpLineBreak(text[i])) {
      builder.line(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last break is a line too. It is empty when the text ends with a break,
  // which only flushes.
  builder.line(text.substr(start));
  return builder.build();
}

// Gathers letters, marks and digits in piece and adds the separator only when a further piece
// follows, so none stands at either end: "Start Here!" gives "start-here".
std::u16string helpSlug(std::u16string_view text) {
  const std::u16string lower = platform::lowercased(text);
  std::u16string slug;
  std::u16string piece;
  auto endPiece = [&] {
    if (piece.empty()) return;
    if (!slug.empty()) slug += u'-';
    slug += piece;
    piece.clear();
  };
  for (std::size_t i = 0; i < lower.size();) {
    UChar32 c;
    const std::size_t begin = i;
    // Moves i past a whole code point, so a surrogate pair is classified as one character and both
    // its units are copied. An unpaired surrogate is no letter and cuts the slug.
    U16_NEXT(lower.data(), i, lower.size(), c);
    if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0) {
      piece.append(lower, begin, i - begin);
    } else {
      endPiece();
    }
  }
  endPiece();
  return slug;
}

HelpDocument HelpDocument::fallback() {
  HelpTopic topic;
  topic.id = u"start-here";
  topic.title = u"Start Here";
  topic.intro = u"Wrenloft Help could not load its bundled Markdown file, so this small fallback is here to keep the window useful.";
  HelpSection section{u"start-here-writing", u"Writing", {}};
  section.blocks.push_back(
      {u"start-here-writing-0", std::u16string(u"Write in the main editor, save your file, and use versions before risky edits.")});
  topic.sections.push_back(std::move(section));
  return HelpDocument{{std::move(topic)}};
}

HelpDocument HelpDocument::loadBundled(const platform::Resources& resources, const platform::FileSystem& fileSystem) {
  const auto path = resources.find(kHelpResourceName);
  if (!path) return fallback();
  std::optional<std::u16string> text;
  // A read that throws leads to the fallback, so the help window has something to show even then.
  try {
    text = platform::utf8ToUtf16(fileSystem.read(*path, kHelpFileReadLimit));
  } catch (const std::exception&) {
    return fallback();
  }
  if (!text) return fallback();
  auto topics = parseHelpDocument(*text);
  if (topics.empty()) return fallback();
  return HelpDocument{std::move(topics)};
}

std::optional<std::u16string> HelpDocument::topicID(std::u16string_view linkKey, const std::vector<HelpTopic>& topics) {
  // The key is slugged as the titles are, so "Start Here" and "start-here" lead to the same topic.
  const std::u16string key = helpSlug(linkKey);
  for (const HelpTopic& topic : topics) {
    if (topic.id == key || helpSlug(topic.title) == key) return topic.id;
  }
  return std::nullopt;
}

}  // namespace wrenloft

namespace wrenloft {

std::optional<std::u16string> helpLinkKey(std::string_view url) {
  const auto parsed = platform::Url::parse(url);
  if (!parsed || parsed->scheme() != "help") return std::nullopt;
  std::string key;
  if (auto host = parsed->decodedHost(); host && !host->empty()) {
    key = *host;
  } else {
    std::string_view path = parsed->path();
    while (path.starts_with('/')) path.remove_prefix(1);
    while (path.ends_with('/')) path.remove_suffix(1);
    // A path with broken percent escapes is used as written and not refused.
    key = platform::percentDecoded(path).value_or(std::string(path));
  }
  return platform::utf8ToUtf16Lossy(key);
}

namespace {

// Whether the line is made of `mark` alone, at least `least` of them, with blanks after them
// and (when `blanksBetween`) between them.
bool onlyMarks(std::u16string_view line, char16_t mark, std::size_t least, bool blanksBetween) {
  // A blank is harmless until another mark follows it. So "- - -" counts three marks when blanks
  // may lie between, while "= =" fails when they may not; "== " passes either way.
  std::size_t marks = 0;
  bool blankAfterMark = false;
  for (char16_t c : line) {
    if (c == mark) {
      if (blankAfterMark && !blanksBetween) return false;
      ++marks;
    } else if (c == u' ' || c == u'\t') {
      blankAfterMark = marks > 0;
    } else {
      return false;
    }
  }
  return marks >= least;
}

bool blankOrEnd(std::u16string_view line, std::size_t at) {
  return at >= line.size() || line[at] == u' ' || line[at] == u'\t';
}

// Whether a line would open a block (a heading, quote, list, fence, rule, setext underline,
// table or HTML) when it starts with this text. Emphasis or code at a line's start opens none:
// "*Repeats* lists" stays emphasis.
bool opensBlock(std::u16string_view line) {
  if (line.empty()) return false;
  const char16_t first = line.front();
  switch (first) {
    case u'#': {
      std::size_t level = 0;
      while (level < line.size() && line[level] == u'#') ++level;
      // "## Title" counts as a heading, but "#tag" and a run of seven marks do not.
      return level <= 6 && blankOrEnd(line, level);
    }
    case u'>': case u'|': case u'<':
      return true;
    case u'-': case u'+': case u'*':
      // A mark followed by a blank or by nothing is a list item. Otherwise only a line of marks
      // alone matters: "***" is a rule and "--" a setext underline, while "**bold**" fails at its
      // first letter.
      if (blankOrEnd(line, 1)) return true;
      return first != u'+' && (onlyMarks(line, first, 3, true) || (first == u'-' && onlyMarks(line, u'-', 1, false)));
    case u'_':
      return onlyMarks(line, u'_', 3, true);
    case u'=':
      return onlyMarks(line, u'=', 1, false);
    case u'`': case u'~':
      return line.size() >= 3 && line[1] == first && line[2] == first;
    default: break;
  }
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
  // An ordered list item has one to nine digits, then "." or ")", then a blank or the end: "1.
  // First" opens one, "3.5 times" does not.
  return digits > 0 && digits <= 9 && digits < line.size() && (line[digits] == u'.' || line[digits] == u')') &&
         blankOrEnd(line, digits + 1);
}

}  // namespace

// Goes line by line and puts a backslash before a mark that would open a block, so that the inline
// reader shows it as text.
std::vector<platform::InlineMarkdownSpan> markdownHelpRuns(std::u16string_view text) {
  std::u16string escaped;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    std::size_t indent = 0;
    while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t')) ++indent;
    // Leading blanks would make code of the line, so they go; the marks after them are escaped.
    std::u16string_view rest = line.substr(indent);
    if (opensBlock(rest)) {
      if (rest.front() >= u'0' && rest.front() <= u'9') {
        // In Markdown a backslash escapes punctuation but not a digit, so it goes before the
        // delimiter: "1. First" becomes "1\. First". opensBlock() has already found that
        // delimiter, so the scan ends within the line.
        std::size_t digits = 0;
        while (rest[digits] >= u'0' && rest[digits] <= u'9') ++digits;
        escaped += rest.substr(0, digits);
        escaped += u'\\';
        escaped += rest.substr(digits);
      } else {
        escaped += u'\\';
        escaped += rest;
      }
    } else {
      escaped += rest;
    }
    if (end == text.size()) break;
    escaped += u'\n';
    start = end + 1;
  }
  platform::InlineMarkdownOptions options;
  options.keepLineBreaks = true;
  options.singleParagraphOnly = true;
  if (auto runs = platform::parseInlineMarkdown(escaped, options)) return std::move(*runs);
  platform::InlineMarkdownSpan plain;
  // Uses the text as it came in, since the escaped copy would show its added backslashes.
  plain.text = std::u16string(text);
  return {std::move(plain)};
}

}  // namespace wrenloft
