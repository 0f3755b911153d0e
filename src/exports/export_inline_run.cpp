#include "exports/export_inline_run.h"

namespace wrenloft {

namespace {

enum class RunKind { plain, bold, italic, code, strikethrough, link };

bool sameKind(const ExportInlineRun& run, RunKind kind, const std::optional<std::u16string>& link) {
  const bool anyFlag = run.isBold || run.isItalic || run.isCode || run.isStrikethrough;
  switch (kind) {
    case RunKind::plain: return !anyFlag && !run.link;
    case RunKind::bold: return run.isBold && !run.link;
    case RunKind::italic: return run.isItalic && !run.link;
    case RunKind::code: return run.isCode && !run.link;
    case RunKind::strikethrough: return run.isStrikethrough && !run.link;
    case RunKind::link: return !anyFlag && run.link == link;
  }
  return false;
}

class RunCollector {
 public:
  void add(RunKind kind, std::u16string_view text, std::optional<std::u16string> link = std::nullopt) {
    if (text.empty()) return;
    if (!runs_.empty() && sameKind(runs_.back(), kind, link)) {
      runs_.back().text += text;
      return;
    }
    ExportInlineRun run;
    run.text = std::u16string(text);
    run.isBold = kind == RunKind::bold;
    run.isItalic = kind == RunKind::italic;
    run.isCode = kind == RunKind::code;
    run.isStrikethrough = kind == RunKind::strikethrough;
    if (kind == RunKind::link) run.link = std::move(link);
    runs_.push_back(std::move(run));
  }

  std::vector<ExportInlineRun> take(std::u16string_view wholeLine) {
    if (runs_.empty()) {
      ExportInlineRun run;
      run.text = std::u16string(wholeLine);
      runs_.push_back(std::move(run));
    }
    return std::move(runs_);
  }

 private:
  std::vector<ExportInlineRun> runs_;
};

// The first occurrence of one marker at or after a position, remembered between calls: the scan
// only moves forward, so a line full of unclosed markers costs linear time, not quadratic.
class ForwardFinder {
 public:
  ForwardFinder(std::u16string_view text, std::u16string_view marker) : text_(text), marker_(marker) {}

  size_t find(size_t from) {
    if (!searched_ || from < from_ || (result_ != std::u16string_view::npos && from > result_)) {
      result_ = text_.find(marker_, from);
      from_ = from;
      searched_ = true;
    }
    return result_;
  }

 private:
  std::u16string_view text_;
  std::u16string_view marker_;
  size_t from_ = 0;
  size_t result_ = std::u16string_view::npos;
  bool searched_ = false;
};

}  // namespace

std::vector<ExportInlineRun> parseExportInlineRuns(std::u16string_view line) {
  constexpr auto npos = std::u16string_view::npos;
  RunCollector runs;
  size_t i = 0;
  const size_t n = line.size();

  ForwardFinder backtick(line, u"`"), tildes(line, u"~~"), asterisks(line, u"**"), underscores(line, u"__"),
      asterisk(line, u"*"), underscore(line, u"_"), closeBracket(line, u"]"), closeParen(line, u")");

  // A span opened by `marker` at `i` and closed by its first later occurrence.
  auto pairedSpan = [&](std::u16string_view marker, ForwardFinder& finder, RunKind kind) {
    if (line.substr(i, marker.size()) != marker) return false;
    size_t close = finder.find(i + marker.size());
    if (close == npos) return false;
    runs.add(kind, line.substr(i + marker.size(), close - i - marker.size()));
    i = close + marker.size();
    return true;
  };

  while (i < n) {
    if (pairedSpan(u"`", backtick, RunKind::code)) continue;
    if (pairedSpan(u"~~", tildes, RunKind::strikethrough)) continue;
    if (pairedSpan(u"**", asterisks, RunKind::bold)) continue;
    if (pairedSpan(u"__", underscores, RunKind::bold)) continue;
    if (line[i] == u'[') {
      size_t closeLabel = closeBracket.find(i + 1);
      if (closeLabel != npos && closeLabel + 1 < n && line[closeLabel + 1] == u'(') {
        size_t closeTarget = closeParen.find(closeLabel + 2);
        if (closeTarget != npos) {
          std::u16string_view label = line.substr(i + 1, closeLabel - i - 1);
          std::u16string target(line.substr(closeLabel + 2, closeTarget - closeLabel - 2));
          runs.add(RunKind::link, label, std::move(target));
          i = closeTarget + 1;
          continue;
        }
      }
    }
    if (pairedSpan(u"*", asterisk, RunKind::italic)) continue;
    if (pairedSpan(u"_", underscore, RunKind::italic)) continue;
    runs.add(RunKind::plain, line.substr(i, 1));
    ++i;
  }
  return runs.take(line);
}

}  // namespace wrenloft
