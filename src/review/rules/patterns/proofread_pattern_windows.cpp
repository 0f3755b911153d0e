#include "review/rules/patterns/proofread_pattern_windows.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

#include <unicode/utf16.h>

#include "review/rules/text/review_text_units.h"

namespace wrenloft::PatternWindows {
namespace {

using platform::Range16;
using Occurrences = std::vector<std::pair<std::int64_t, std::int64_t>>;

using review_text::isBlank;
using review_text::isClosingDoubleQuote;
using review_text::isDoubleQuote;
using review_text::isLineTerminator;
using review_text::isOpeningDoubleQuote;
using review_text::isSentenceMark;

// The letters a case-insensitive [A-Za-z] accepts: ASCII, the long s and the Kelvin sign.
constexpr bool isCaselessLetter(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'\u017F' ||
         unit == u'\u212A';
}

std::int64_t size(const PrefilterText& text) {
  return static_cast<std::int64_t>(text.text().size());
}

// True when some occurrence lies wholly inside [start, end).
bool anyWithin(const Occurrences& occurrences, std::int64_t start, std::int64_t end) {
  auto it = std::lower_bound(occurrences.begin(), occurrences.end(),
                             std::pair<std::int64_t, std::int64_t>{start, LLONG_MIN});
  for (; it != occurrences.end() && it->first < end; ++it) {
    if (it->second <= end) return true;
  }
  return false;
}

// Back from just before `from` over units the test accepts; the unit that stops the walk is
// where the window begins (a match never begins on it), or 0. A window never begins inside a
// surrogate pair: a word boundary or look-behind at its start reads the whole character before.
template <typename Accepts>
std::int64_t walkBack(std::u16string_view text, std::int64_t from, Accepts accepts) {
  std::int64_t i = from - 1;
  while (i >= 0 && accepts(text[i])) --i;
  if (i > 0 && U16_IS_TRAIL(text[i]) && U16_IS_LEAD(text[i - 1])) --i;
  return std::max<std::int64_t>(i, 0);
}

template <typename Accepts>
std::int64_t skipForward(std::u16string_view text, std::int64_t from, Accepts accepts) {
  const auto n = static_cast<std::int64_t>(text.size());
  while (from < n && accepts(text[from])) ++from;
  return from;
}

// `count` characters on from `from` (a surrogate pair is one character), or the text's end.
std::int64_t afterCharacters(std::u16string_view text, std::int64_t from, int count) {
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t i = from;
  for (; count > 0 && i < n; --count) {
    i += i + 1 < n && U16_IS_LEAD(text[i]) && U16_IS_TRAIL(text[i + 1]) ? 2 : 1;
  }
  return i;
}

// The end of the line holding `from`, then past the blank run after it and one unit more, so
// that a look-ahead over white space sees what it would see in the whole text.
std::int64_t lineEndWithFollowingBlanks(std::u16string_view text, std::int64_t from) {
  const auto n = static_cast<std::int64_t>(text.size());
  const std::size_t lineEnd = text.find(u'\n', static_cast<std::size_t>(from));
  if (lineEnd == std::u16string_view::npos) return n;
  const std::int64_t blanksEnd = skipForward(text, static_cast<std::int64_t>(lineEnd), isBlank);
  return std::min(n, blanksEnd + 1);
}

Range16 window(std::int64_t start, std::int64_t end) {
  return {start, std::max<std::int64_t>(0, end - start)};
}

// Opening quotes with a lead-in literal between the previous quote and this one, and a
// follow-up literal before the next closing quote: the quote-delimited windows of the two
// label and artifact rows. A lead-in in `beforeOnLine` counts only on the quote's own line and
// within `lineReach` units of it (its row runs from it to the quote over no line feed); one in
// `before` counts anywhere after the previous quote.
Windows quoteWindows(const PrefilterText& text, const Occurrences& before,
                     const Occurrences& after, const Occurrences& beforeOnLine = {},
                     std::int64_t lineReach = 0) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (std::int64_t a = 0; a < n; ++a) {
    if (!isOpeningDoubleQuote(units[a])) continue;
    const std::int64_t start = walkBack(units, a, [](char16_t u) { return !isDoubleQuote(u); });
    const std::int64_t close =
        skipForward(units, a + 1, [](char16_t u) { return !isClosingDoubleQuote(u); });
    const std::int64_t end = std::min(n, close + 1);
    const auto leadsIn = [&] {
      if (anyWithin(before, start, a)) return true;
      if (beforeOnLine.empty()) return false;
      const std::int64_t line =
          walkBack(units, a, [](char16_t u) { return !isDoubleQuote(u) && u != u'\n'; });
      // A lead-in ends at most `lineReach` units before the quote; it may begin earlier.
      auto it = std::lower_bound(beforeOnLine.begin(), beforeOnLine.end(),
                                 std::pair<std::int64_t, std::int64_t>{line, LLONG_MIN});
      for (; it != beforeOnLine.end() && it->first < a; ++it) {
        if (it->second <= a && a - it->second <= lineReach) return true;
      }
      return false;
    };
    if (anyWithin(after, a + 1, end) && leadsIn()) windows.push_back(window(start, end));
  }
  return windows;
}

constexpr bool isASCIILetter(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// The occurrences that stand after a sentence mark and blanks, then one word of `letters` or more
// letters the test accepts (up to `words` such words) each followed by blanks, as a beat after a
// quoted sentence does.
template <typename Letter = decltype(&isCaselessLetter)>
Occurrences afterMarkAndWords(std::u16string_view units, Occurrences occurrences, int words = 1,
                              std::int64_t letters = 3, Letter isLetter = isCaselessLetter) {
  std::erase_if(occurrences, [&](const std::pair<std::int64_t, std::int64_t>& occurrence) {
    std::int64_t at = occurrence.first;
    for (int word = 0; word < words; ++word) {
      const std::int64_t last = walkBack(units, at, isBlank);
      if (last + 1 >= at) return true;
      const std::int64_t before = walkBack(units, last + 1, isLetter);
      if (before + letters + 1 > last + 1) return true;
      const std::int64_t mark = walkBack(units, before + 1, isBlank);
      if (mark + 1 >= before + 1) return true;
      if (isSentenceMark(units[mark])) return false;
      at = before + 1;
    }
    return true;
  });
  return occurrences;
}

constexpr bool isStopOrLineFeed(char16_t unit) { return isSentenceMark(unit) || unit == u'\n'; }

// Past an object word ending at `from`, the row's clause runs over no stop or line feed to the
// stop and closing quote it ends on, through a whole quotation when `quoted`.
bool reachesStopQuote(std::u16string_view units, std::int64_t from, bool quoted) {
  const auto n = static_cast<std::int64_t>(units.size());
  const auto stopQuoteAt = [&](std::int64_t at) {
    return at + 1 < n && isSentenceMark(units[at]) && isClosingDoubleQuote(units[at + 1]);
  };
  const std::int64_t clauseEnd = skipForward(units, from, [](char16_t u) { return !isStopOrLineFeed(u); });
  if (!quoted) return stopQuoteAt(clauseEnd);
  // Any opening quote in the clause, its quotation to a closing quote, then no stop, line feed or
  // quote before the stop and closing quote.
  for (std::int64_t q = from; q < clauseEnd; ++q) {
    if (!isOpeningDoubleQuote(units[q])) continue;
    const std::int64_t close =
        skipForward(units, q + 1, [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    if (close >= n || !isClosingDoubleQuote(units[close])) continue;
    const std::int64_t stop = skipForward(units, close + 1, [](char16_t u) {
      return !isStopOrLineFeed(u) && !isDoubleQuote(u);
    });
    if (stopQuoteAt(stop)) return true;
  }
  return false;
}

Windows objectWordLineWindows(const PrefilterText& text, const Occurrences& objects, bool quoted) {
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : objects) {
    if (!reachesStopQuote(units, e, quoted)) continue;
    const std::int64_t start = walkBack(units, s, isCaselessLetter);
    windows.push_back(window(start, lineEndWithFollowingBlanks(units, e)));
  }
  return windows;
}

}  // namespace

Windows merged(Windows windows) {
  // Only stretches that overlap or touch are joined. Joining two apart would also search the units
  // between them, which finds nothing new (every match lies in a stretch) and can cost far more
  // than the search it saves: a pattern that opens with a letter and a bounded run is tried from
  // every letter there, each try running to the next quote and back.
  std::sort(windows.begin(), windows.end(),
            [](Range16 a, Range16 b) { return a.location < b.location; });
  Windows joined;
  for (const Range16 w : windows) {
    if (!joined.empty() && w.location <= joined.back().end()) {
      const std::int64_t end = std::max(joined.back().end(), w.end());
      joined.back().length = end - joined.back().location;
    } else {
      joined.push_back(w);
    }
  }
  return joined;
}

Windows paragraphEndCloseQuote(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (std::int64_t q = 0; q < n; ++q) {
    if (!isClosingDoubleQuote(units[q])) continue;
    // A closing quote followed by nothing but blanks before a line end.
    const std::int64_t j =
        skipForward(units, q + 1, [](char16_t u) { return isBlank(u) && !isLineTerminator(u); });
    if (j < n && !isLineTerminator(units[j])) continue;
    // The narration before it holds no quote but one closing quote right before this one, and
    // runs at most 182 characters on the same line. The pattern counts characters, so a
    // surrogate pair counts once.
    std::int64_t start = q - 1;
    if (start >= 0 && isClosingDoubleQuote(units[start])) --start;
    std::int64_t floor = q;
    for (int passed = 0; passed < 185 && floor > 0; ++passed) {
      --floor;
      if (floor > 0 && U16_IS_TRAIL(units[floor]) && U16_IS_LEAD(units[floor - 1])) --floor;
    }
    while (start > floor && !isDoubleQuote(units[start]) && units[start] != u'\n') --start;
    // The blank run after the quote, and the unit after it for the line-end test.
    const std::int64_t end = j >= n ? n : std::min(n, skipForward(units, j, isBlank) + 1);
    windows.push_back(window(std::max<std::int64_t>(start, 0), end));
  }
  return windows;
}

Windows artifactQuoteBeforeBeat(const PrefilterText& text) {
  // Every lead-in ends on a verb, then runs to the quote over at most 80 characters and no line
  // feed; only "changed" may reach the quote's line through the blanks before its "to". The beat
  // verb follows a quoted sentence's mark and a name.
  return quoteWindows(text, text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{u"changed"};
    return scanner;
  }()),
                      afterMarkAndWords(text.text(), text.occurrences([]() -> const LiteralScanner& {
                        static const LiteralScanner scanner{
                            u"raised", u"looked",  u"checked", u"opened",  u"closed",  u"folded",
                            u"took",   u"turned",  u"stepped", u"walked",  u"waited",  u"pointed",
                            u"held",   u"pressed", u"pulled",  u"pushed",  u"reached", u"grabbed",
                            u"sat",    u"stood",   u"moved",   u"stopped", u"started", u"leaned",
                            u"backed", u"touched"};
                        return scanner;
                      }())),
                      text.occurrences([]() -> const LiteralScanner& {
                        static const LiteralScanner scanner{
                            u"read",    u"said",    u"displayed", u"printed", u"flashed",
                            u"showed",  u"labeled", u"labelled",  u"titled",  u"marked",
                            u"called"};
                        return scanner;
                      }()),
                      160);
}

Windows labelQuoteBeforeNarration(const PrefilterText& text) {
  return quoteWindows(text, text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{u"display", u"screen", u"sign",   u"label",  u"sticker",
                                        u"receipt", u"cover",  u"folder", u"file",   u"binder",
                                        u"box",     u"plaque", u"note",   u"ticket", u"button",
                                        u"warning", u"status"};
    return scanner;
  }()),
                      // A name and its verb, or "The", an object word and its verb.
                      afterMarkAndWords(text.text(), text.occurrences([]() -> const LiteralScanner& {
                        static const LiteralScanner scanner{
                            u"raised", u"looked",  u"checked", u"opened",    u"closed",  u"folded",
                            u"took",   u"turned",  u"stepped", u"walked",    u"waited",  u"pointed",
                            u"held",   u"pressed", u"pulled",  u"pushed",    u"reached", u"grabbed",
                            u"sat",    u"stood",   u"moved",   u"stopped",   u"started", u"leaned",
                            u"backed", u"touched", u"clicked", u"copied",    u"read",    u"found",
                            u"said",   u"flashed", u"showed",  u"displayed", u"printed"};
                        return scanner;
                      }()), 2));
}

Windows saidUnquotedLine(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said"};
         return scanner;
       }())) {
    const std::int64_t start =
        walkBack(units, s, [](char16_t u) { return isCaselessLetter(u) || isBlank(u); });
    // The spoken words run at most 68 characters past the blanks after "said", to a stop mark.
    const std::int64_t words = skipForward(units, e, isBlank);
    const std::int64_t limit = afterCharacters(units, words, 80);
    const std::int64_t stop = skipForward(units, words, [](char16_t u) {
      return u != u'.' && u != u'?' && u != u'!' && u != u'\n' && u != u'\r';
    });
    windows.push_back(window(start, stop < limit ? stop + 1 : limit));
  }
  return windows;
}

Windows artifactExtraCloseQuote(const PrefilterText& text) {
  return objectWordLineWindows(text, text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{u"receipt", u"sign",     u"display", u"screen", u"label",
                                        u"button",  u"note",     u"plaque",  u"file",   u"folder",
                                        u"binder",  u"terminal", u"sticker", u"box",    u"clock"};
    return scanner;
  }()), true);
}

Windows capsArtifactExtraCloseQuote(const PrefilterText& text) {
  return objectWordLineWindows(text, text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{u"sign",     u"display", u"screen", u"label",  u"button",
                                        u"note",     u"plaque",  u"file",   u"folder", u"binder",
                                        u"terminal", u"sticker", u"box"};
    return scanner;
  }()), false);
}

Windows reportedQuestionMark(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  const Occurrences verbs = text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{
        u"know",       u"wondered", u"asked",   u"knew",      u"decided", u"remembered", u"learned",
        u"understood", u"realized", u"noticed", u"explained", u"decide",  u"confirm"};
    return scanner;
  }());
  Windows windows;
  for (std::int64_t a = 0; a < n; ++a) {
    if (units[a] != u'?') continue;
    const std::int64_t start =
        walkBack(units, a, [](char16_t u) { return u != u'.' && u != u'?' && u != u'!'; });
    if (anyWithin(verbs, start, a)) windows.push_back(window(start, a + 1));
  }
  return windows;
}

Windows unopenedWrittenText(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"wrote", u"marked", u"labeled", u"labelled", u"named",
                                             u"says",  u"said",   u"texted",  u"cites"};
         return scanner;
       }())) {
    const std::int64_t start = walkBack(units, s, isCaselessLetter);
    const std::int64_t phrase =
        skipForward(units, skipForward(units, e, isCaselessLetter), isBlank);
    const std::int64_t quote =
        skipForward(units, phrase,
                    [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    if (quote >= n || units[quote] == u'\n') continue;
    // The look-ahead reads blanks and one short word after the quote.
    windows.push_back(window(start, std::min(n, skipForward(units, quote + 1, isBlank) + 8)));
  }
  return windows;
}

Windows askedCommaQuestion(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"asked,"};
         return scanner;
       }())) {
    const std::int64_t start = walkBack(units, s, [](char16_t u) {
      return isBlank(u) || isCaselessLetter(u) || u == u'\u2019' || u == u'\'' || u == u'-';
    });
    const std::int64_t opening = skipForward(units, e, isBlank);
    if (opening >= n || !isOpeningDoubleQuote(units[opening])) continue;
    const std::int64_t closing = skipForward(units, opening + 1, [](char16_t u) {
      return !isClosingDoubleQuote(u) && u != u'\n' && u != u'?' && u != u'!';
    });
    if (closing >= n || !isClosingDoubleQuote(units[closing])) continue;
    windows.push_back(window(start, std::min(n, skipForward(units, closing + 1, isBlank) + 9)));
  }
  return windows;
}

Windows unopenedTaggedLine(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u",\u201D", u",\""};
         return scanner;
       }())) {
    const std::int64_t start =
        walkBack(units, s, [](char16_t u) { return !isDoubleQuote(u) && u != u'\n'; });
    std::int64_t p = skipForward(units, e, isBlank);
    p = skipForward(units, p, isCaselessLetter);
    p = skipForward(units, p, isBlank);
    p = skipForward(units, p, isCaselessLetter);
    windows.push_back(window(start, std::min(n, p + 1)));
  }
  return windows;
}

}  // namespace wrenloft::PatternWindows

namespace wrenloft::PatternWindows {
namespace {

// The end of a window that must hold `budget` more non-blank units after `from` (blanks are free),
// and one unit more for a look-ahead or word boundary.
std::int64_t afterNonBlanks(std::u16string_view text, std::int64_t from, int budget) {
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t i = from;
  while (i < n && budget > 0) {
    if (!isBlank(text[i])) --budget;
    ++i;
  }
  return std::min(n, i + 1);
}

// Past blanks and a word, twice, and two units more: a short tag or word pair after `from`.
std::int64_t afterTwoWords(std::u16string_view text, std::int64_t from) {
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t p = from;
  for (int word = 0; word < 2; ++word) {
    p = skipForward(text, p, isBlank);
    p = skipForward(text, p, isCaselessLetter);
  }
  return std::min(n, p + 2);
}

// Windows of the question rows that open at the start of the text, after an opening quote or
// line break and blanks, or (when `afterStop`) after a sentence end and blanks: the keyword's
// start mark begins the window, and `budget` non-blank units after the keyword end it. A keyword
// with no start mark before its blanks cannot begin a match and gets no window.
Windows startMarkedWindows(const PrefilterText& text, const LiteralScanner& keywords,
                           bool afterStop, int budget) {
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : text.occurrences(keywords)) {
    std::int64_t i = s - 1;
    bool lineBreak = false;
    while (i >= 0 && isBlank(units[i])) {
      lineBreak = lineBreak || units[i] == u'\n';
      --i;
    }
    const bool marked = i < 0 || lineBreak || isOpeningDoubleQuote(units[i]) ||
                        (afterStop && isSentenceMark(units[i]) && i < s - 1);
    if (!marked) continue;
    windows.push_back(window(std::max<std::int64_t>(i, 0), afterNonBlanks(units, e, budget)));
  }
  return windows;
}

}  // namespace

Windows questionDidThe(const PrefilterText& text) {
  static const LiteralScanner scanner{u"where", u"when", u"why", u"how", u"what"};
  return startMarkedWindows(text, scanner, true, 14);
}
Windows questionAreThe(const PrefilterText& text) {
  static const LiteralScanner scanner{u"where", u"why", u"when", u"how"};
  return startMarkedWindows(text, scanner, true, 18);
}
Windows areTheMoving(const PrefilterText& text) {
  static const LiteralScanner scanner{u"are", u"were"};
  return startMarkedWindows(text, scanner, true, 12);
}
Windows didTheGo(const PrefilterText& text) {
  static const LiteralScanner scanner{u"did"};
  return startMarkedWindows(text, scanner, true, 18);
}
Windows modalTheSee(const PrefilterText& text) {
  static const LiteralScanner scanner{u"can", u"could", u"will", u"would", u"should"};
  return startMarkedWindows(text, scanner, true, 16);
}
Windows whatWasThe(const PrefilterText& text) {
  static const LiteralScanner scanner{u"what"};
  return startMarkedWindows(text, scanner, true, 8);
}
Windows whyDidThe(const PrefilterText& text) {
  static const LiteralScanner scanner{u"why"};
  return startMarkedWindows(text, scanner, true, 8);
}

Windows whQuestionPeriod(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"who", u"what", u"when", u"where", u"why", u"how"};
         return scanner;
       }())) {
    // Back over "then", "but", quotes and blanks to the mark that may open the match.
    const std::int64_t start = walkBack(units, s, [](char16_t u) {
      return isBlank(u) || isCaselessLetter(u) || isOpeningDoubleQuote(u);
    });
    const std::int64_t stop =
        skipForward(units, e, [](char16_t u) { return !isSentenceMark(u) && u != u'\n'; });
    // The clause ends on a full stop.
    if (stop >= n || units[stop] != u'.') continue;
    windows.push_back(window(start, std::min(n, std::min(stop, afterCharacters(units, e, 82)) + 1)));
  }
  return windows;
}

Windows yesNoQuestionPeriod(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"did",  u"do",    u"can", u"could", u"should",
                                             u"will", u"would", u"was", u"were",  u"is",
                                             u"are",  u"have",  u"has", u"had"};
         return scanner;
       }())) {
    std::int64_t i = s - 1;
    bool lineBreak = false;
    while (i >= 0 && isBlank(units[i])) {
      lineBreak = lineBreak || units[i] == u'\n';
      --i;
    }
    if (!(i < 0 || lineBreak || isOpeningDoubleQuote(units[i]))) continue;
    const std::int64_t stop =
        skipForward(units, e, [](char16_t u) { return !isSentenceMark(u) && u != u'\n'; });
    // The clause ends on a full stop.
    if (stop >= n || units[stop] != u'.') continue;
    windows.push_back(
        window(std::max<std::int64_t>(i, 0),
               std::min(n, std::min(stop, afterCharacters(units, e, 82)) + 1)));
  }
  return windows;
}

Windows tagQuestionPeriod(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{
             u"didnt",   u"didn't",   u"dont",     u"don't",     u"cant",  u"can't",
             u"isnt",    u"isn't",    u"arent",    u"aren't",    u"wasnt", u"wasn't",
             u"couldnt", u"couldn't", u"shouldnt", u"shouldn't", u"wont",  u"won't"};
         return scanner;
       }())) {
    // Back over blanks and an optional comma, to one unit before them.
    std::int64_t i = s - 1;
    while (i >= 0 && isBlank(units[i])) --i;
    if (i >= 0 && units[i] == u',') --i;
    windows.push_back(window(std::max<std::int64_t>(i, 0), afterNonBlanks(units, e, 6)));
  }
  return windows;
}

Windows titleQuote(const PrefilterText& text, const LiteralScanner& leads) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences(leads)) {
    const std::int64_t start =
        walkBack(units, s, [](char16_t u) { return isCaselessLetter(u) || isBlank(u); });
    const std::int64_t opening =
        skipForward(units, e, [](char16_t u) { return isCaselessLetter(u) || isBlank(u); });
    if (opening >= n || !isOpeningDoubleQuote(units[opening])) continue;
    const std::int64_t stop = skipForward(
        units, opening + 1, [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    windows.push_back(window(start, afterTwoWords(units, stop)));
  }
  return windows;
}

Windows beatInsideQuote(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  // The verb follows the quoted sentence's mark and its subject: a name, "He" or "We".
  const Occurrences verbs = afterMarkAndWords(
      units,
      text.occurrences(
          {u"backed",  u"braced",  u"closed",  u"covered",  u"crossed", u"crouched", u"folded",
           u"grabbed", u"held",    u"knelt",   u"laughed",  u"leaned",  u"looked",   u"nodded",
           u"opened",  u"pointed", u"pressed", u"pulled",   u"pushed",  u"reached",  u"rested",
           u"rubbed",  u"sat",     u"shoved",  u"shrugged", u"sighed",  u"slumped",  u"smiled",
           u"stared",  u"stepped", u"stood",   u"touched",  u"turned"}),
      1, 2, isASCIILetter);
  Windows windows;
  for (std::int64_t a = 0; a < n; ++a) {
    if (!isOpeningDoubleQuote(units[a])) continue;
    const std::int64_t close =
        skipForward(units, a + 1, [](char16_t u) { return !isClosingDoubleQuote(u); });
    const std::int64_t end = std::min(n, close + 1);
    if (anyWithin(verbs, a + 1, end)) windows.push_back(window(a, end));
  }
  return windows;
}

Windows tagInsideQuote(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  const Occurrences verbs = text.occurrences([]() -> const LiteralScanner& {
    static const LiteralScanner scanner{u"said",     u"asked",    u"whispered", u"shouted",
                                        u"yelled",   u"muttered", u"murmured",  u"replied",
                                        u"answered", u"snapped",  u"hissed",    u"called"};
    return scanner;
  }());
  Windows windows;
  for (std::int64_t a = 0; a < n; ++a) {
    if (!isOpeningDoubleQuote(units[a])) continue;
    const std::int64_t stop =
        skipForward(units, a + 1,
                    [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    // Past a line break the tag may still follow: a subject, a verb, a mark and a quote.
    const std::int64_t end = stop < n && units[stop] == u'\n'
                                 ? std::min(n, afterTwoWords(units, stop) + 1)
                                 : std::min(n, stop + 1);
    if (anyWithin(verbs, a + 1, end)) windows.push_back(window(a, end));
  }
  return windows;
}

Windows tagCommaUnclosedQuote(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said,",     u"asked,",     u"replied,",
                                             u"answered,", u"whispered,", u"muttered,",
                                             u"murmured,", u"called,"};
         return scanner;
       }())) {
    const std::int64_t start = walkBack(units, s, isCaselessLetter);
    const std::int64_t opening = skipForward(units, e, isBlank);
    if (opening >= n || !isOpeningDoubleQuote(units[opening])) continue;
    const std::int64_t stop = skipForward(
        units, opening + 1, [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    const std::int64_t end =
        stop < n && units[stop] == u'\n' ? afterTwoWords(units, stop) : std::min(n, stop + 1);
    windows.push_back(window(start, end));
  }
  return windows;
}

namespace {

// "asked" with the quoted words and speaker before it, to the stop or line break that ends the
// clause after it and `trailing` units more.
Windows askedAfterQuote(const PrefilterText& text, std::int64_t trailing) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"asked"};
         return scanner;
       }())) {
    // Back over the speaker (one or two names or a pronoun) and blanks to the closing quote that
    // must stand right before them.
    const std::int64_t close = walkBack(units, s, [](char16_t u) {
      return isBlank(u) || isCaselessLetter(u) || u == u'\u2019' || u == u'\'' || u == u'-';
    });
    if (close >= s || !isClosingDoubleQuote(units[close])) continue;
    // Back over the quoted question to a unit no row lets it hold; the opening quote lies after
    // it, or is it.
    const std::int64_t start = walkBack(units, close, [](char16_t u) {
      return !isClosingDoubleQuote(u) && u != u'\n' && u != u'?' && u != u'!';
    });
    // On to the stop or line break that ends the clause after "asked", which the rows match or
    // look ahead to.
    const std::int64_t stop =
        skipForward(units, e, [](char16_t u) { return !isSentenceMark(u) && u != u'\n'; });
    windows.push_back(window(start, std::min(n, stop + 1 + trailing)));
  }
  return windows;
}

// The closing quote that stands right before the speaker and blanks ending at `verb`, or -1.
// Any letter is walked over: caseless matching lets a few beyond ASCII stand for a letter.
std::int64_t closingQuoteBeforeSpeaker(std::u16string_view units, std::int64_t verb) {
  const std::int64_t close =
      walkBack(units, verb, [](char16_t u) { return isBlank(u) || review_text::isLetterUnit(u); });
  return close < verb && isClosingDoubleQuote(units[close]) ? close : -1;
}

}  // namespace

Windows askedAfterQuestion(const PrefilterText& text) { return askedAfterQuote(text, 0); }

// The period after "asked" is followed by the closing quote the row reads.
Windows askedPeriodInsideQuote(const PrefilterText& text) { return askedAfterQuote(text, 1); }

Windows tagBeforeQuotedConjunction(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said",     u"asked",   u"yelled",   u"whispered",
                                             u"replied",  u"called",  u"murmured", u"shouted",
                                             u"answered", u"muttered", u"hissed"};
         return scanner;
       }())) {
    const std::int64_t close = closingQuoteBeforeSpeaker(units, s);
    if (close < 0) continue;
    // On over the blanks to the opening quote, then the word after it and the two units that end
    // it (a word boundary reads a whole surrogate pair).
    const std::int64_t opening = skipForward(units, e, isBlank);
    if (opening >= n || !isOpeningDoubleQuote(units[opening])) continue;
    const std::int64_t word = skipForward(units, opening + 1, review_text::isLetterUnit);
    windows.push_back(window(close, std::min(n, word + 2)));
  }
  return windows;
}

Windows resumedQuoteBeforeBeat(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said,",     u"asked,",    u"whispered,", u"shouted,",
                                             u"yelled,",   u"muttered,", u"murmured,",  u"replied,",
                                             u"answered,", u"snapped,",  u"hissed,",    u"called,"};
         return scanner;
       }())) {
    const std::int64_t close = closingQuoteBeforeSpeaker(units, s);
    if (close < 0) continue;
    const std::int64_t opening = skipForward(units, e, isBlank);
    if (opening >= n || !isOpeningDoubleQuote(units[opening])) continue;
    // The quoted words end before the next closing quote or line feed; past a line feed the blanks, the
    // name and the verb run on, then the rest of the beat to its mark.
    const std::int64_t stop =
        skipForward(units, opening + 1, [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    std::int64_t end = stop;
    if (stop < n && units[stop] == u'\n') {
      const std::int64_t words = skipForward(
          units, stop, [](char16_t u) { return isBlank(u) || review_text::isLetterUnit(u); });
      end = skipForward(units, words, [](char16_t u) {
        return !isClosingDoubleQuote(u) && u != u'\n' && !isSentenceMark(u);
      });
    }
    windows.push_back(window(close, std::min(n, end + 1)));
  }
  return windows;
}

Windows quoteWithoutTagComma(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said",     u"whispered", u"shouted", u"yelled",
                                             u"muttered", u"murmured",  u"replied", u"answered",
                                             u"snapped",  u"hissed",    u"called"};
         return scanner;
       }())) {
    const std::int64_t close = closingQuoteBeforeSpeaker(units, s);
    if (close < 0) continue;
    // Back over the quoted words, which hold no closing quote, line feed, comma or stop; the
    // opening quote lies after the unit that ends the walk, or is it.
    const std::int64_t start = walkBack(units, close, [](char16_t u) {
      return !isClosingDoubleQuote(u) && u != u'\n' && u != u',' && !isSentenceMark(u);
    });
    // The verb and the two units its word boundary reads (a whole surrogate pair).
    windows.push_back(window(start, std::min(n, e + 2)));
  }
  return windows;
}

Windows closeQuoteBeforeBeat(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{
             u"checked", u"looked",  u"reached", u"stepped",  u"grabbed",  u"backed",  u"turned",
             u"walked",  u"opened",  u"closed",  u"held",     u"covered",  u"pulled",  u"pushed",
             u"shoved",  u"nodded",  u"shrugged", u"smiled",  u"laughed",  u"sighed",  u"leaned",
             u"sat",     u"stood",   u"slumped", u"pressed",  u"rested",   u"braced",  u"crouched",
             u"knelt",   u"stared",  u"pointed", u"rubbed",   u"folded",   u"crossed", u"put",
             u"took"};
         return scanner;
       }())) {
    // The closing quote (or two) and the stop before them.
    const std::int64_t close = closingQuoteBeforeSpeaker(units, s);
    if (close < 0) continue;
    // The verb and the two units its word boundary reads (a whole surrogate pair).
    windows.push_back(window(std::max<std::int64_t>(close - 2, 0), std::min(n, e + 2)));
  }
  return windows;
}

Windows questionStopBeforeAsked(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"ask"};
         return scanner;
       }())) {
    // Back over the speaker (a title with its period, names, a pronoun) and blanks to the closing
    // quote, which must follow a period or comma.
    const std::int64_t close = walkBack(units, s, [](char16_t u) {
      return isBlank(u) || review_text::isLetterUnit(u) || u == u'\u2019' || u == u'\'' ||
             u == u'-' || u == u'.';
    });
    if (close < 1 || close >= s || !isClosingDoubleQuote(units[close]) ||
        (units[close - 1] != u'.' && units[close - 1] != u',')) {
      continue;
    }
    // Back over the quoted question to a unit it cannot hold; the opening quote lies after it,
    // or is it.
    const std::int64_t start = walkBack(units, close - 1, [](char16_t u) {
      return !isClosingDoubleQuote(u) && u != u'\n' && u != u'?' && u != u'!';
    });
    // The rest of the verb and the two units its word boundary reads (a whole surrogate pair).
    const std::int64_t verb = skipForward(units, e, review_text::isLetterUnit);
    windows.push_back(window(start, std::min(n, verb + 2)));
  }
  return windows;
}

Windows tagPeriodBeforeQuote(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u"said.",     u"asked.",   u"yelled.",   u"whispered.",
                                             u"replied.",  u"called.",  u"murmured.", u"shouted.",
                                             u"answered.", u"muttered.", u"hissed."};
         return scanner;
       }())) {
    const std::int64_t close = walkBack(units, s, [](char16_t u) { return isBlank(u) || isCaselessLetter(u); });
    if (close >= s || !isClosingDoubleQuote(units[close])) continue;
    // The look-ahead reads blanks and the opening quote after them.
    windows.push_back(window(close, std::min(n, skipForward(units, e, isBlank) + 1)));
  }
  return windows;
}

Windows commaQuoteBeforeBeat(const PrefilterText& text) {
  static constexpr std::u16string_view kBeats[] = {
      u"backed",  u"blinked", u"braced",   u"closed", u"covered", u"crouched", u"folded",
      u"grabbed", u"held",    u"knelt",    u"laughed", u"leaned", u"looked",   u"moved",
      u"nodded",  u"opened",  u"pointed",  u"pressed", u"pulled", u"pushed",   u"ran",
      u"reached", u"rested",  u"rubbed",   u"sat",    u"shut",    u"shrugged", u"sighed",
      u"slumped", u"smiled",  u"stared",   u"stepped", u"stood",  u"touched",  u"turned",
      u"walked"};
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u",\u201D", u",\""};
         return scanner;
       }())) {
    // Blanks, a subject of two or more ASCII letters, blanks, and a beat verb spelt exactly (the
    // row is case-sensitive and ends the verb on a word boundary).
    const std::int64_t subject = skipForward(units, e, isBlank);
    const std::int64_t subjectEnd = skipForward(units, subject, isASCIILetter);
    const std::int64_t verb = skipForward(units, subjectEnd, isBlank);
    const std::int64_t verbEnd = skipForward(units, verb, isASCIILetter);
    const std::u16string_view word = units.substr(static_cast<std::size_t>(verb),
                                                  static_cast<std::size_t>(verbEnd - verb));
    if (subject == e || subjectEnd - subject < 2 || verb == subjectEnd ||
        std::find(std::begin(kBeats), std::end(kBeats), word) == std::end(kBeats)) {
      continue;
    }
    windows.push_back(window(s, afterTwoWords(units, e)));
  }
  return windows;
}

Windows unopenedQuotedSentence(const PrefilterText& text) {
  const std::u16string_view units = text.text();
  Windows windows;
  for (const auto& [s, e] : text.occurrences([]() -> const LiteralScanner& {
         static const LiteralScanner scanner{u".\u201D", u".\"", u"!\u201D", u"!\"", u"?\u201D", u"?\""};
         return scanner;
       }())) {
    // Back over the unquoted sentence to the quote or line break before it, then over the blanks
    // before its capital to the stop that opens the match.
    const std::int64_t bound = walkBack(units, s, [](char16_t u) { return !isDoubleQuote(u) && u != u'\n'; });
    const std::int64_t start = walkBack(units, bound + 1, isBlank);
    windows.push_back(window(start, e));
  }
  return windows;
}

namespace {

constexpr bool isASCIIUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
constexpr bool isASCIILower(char16_t unit) { return unit >= u'a' && unit <= u'z'; }

// The quoted-name rows: an opening quote, up to a hundred units that are no double quote or line
// feed, blanks (which may run on over line breaks), a capital with two or more small letters, and
// what the row reads after them. A match begins on its opening quote and lies wholly before the
// next closing quote, or before the line feed that stops the run and the blanks and words after
// it; `follows` tells the units a name may stand before.
template <typename Follows>
Windows quotedNameWindows(const PrefilterText& text, Follows follows) {
  const std::u16string_view units = text.text();
  const std::int64_t n = size(text);
  Windows windows;
  for (std::int64_t a = 0; a < n; ++a) {
    if (!isOpeningDoubleQuote(units[a])) continue;
    const std::int64_t stop =
        skipForward(units, a + 1, [](char16_t u) { return !isClosingDoubleQuote(u) && u != u'\n'; });
    // Past a line feed the blanks, the name and what follows it run on, over blanks and letters only.
    const std::int64_t last =
        stop < n && units[stop] == u'\n'
            ? skipForward(units, stop, [](char16_t u) { return isBlank(u) || isCaselessLetter(u); })
            : stop;
    const std::int64_t end = std::min(n, last + 1);
    bool found = false;
    for (std::int64_t i = a + 2; i + 2 < end && !found; ++i) {
      if (!isASCIIUpper(units[i]) || !isBlank(units[i - 1])) continue;
      const std::int64_t after = skipForward(units, i + 1, isASCIILower);
      found = after - i >= 3 && after < n && follows(units[after]);
    }
    if (found) windows.push_back(window(a, end));
  }
  return windows;
}

}  // namespace

Windows quotedNameBeforeMark(const PrefilterText& text) {
  return quotedNameWindows(text, [](char16_t u) { return u == u',' || u == u'.' || u == u'!' || u == u'?'; });
}

Windows quotedNameBeforeStop(const PrefilterText& text) {
  return quotedNameWindows(text, [](char16_t u) { return u == u'.' || u == u'!' || u == u'?'; });
}

Windows quotedNameBeforeQuestionStop(const PrefilterText& text) {
  return quotedNameWindows(text, [](char16_t u) { return u == u'.' || u == u'?'; });
}

Windows quotedNameBeforePeriod(const PrefilterText& text) {
  return quotedNameWindows(text, [](char16_t u) { return u == u'.'; });
}

Windows quotedNameBeforeBlank(const PrefilterText& text) { return quotedNameWindows(text, isBlank); }

}  // namespace wrenloft::PatternWindows
