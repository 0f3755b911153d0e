/*
 * Turns a language tag into ICU script codes and checks a text against such a list. A tag that
 * yields no codes gives an empty list, which the check accepts for every text.
 */
#include "platform/unicode/scripts.h"

#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <string>

namespace wrenloft::platform {

std::vector<int32_t> scriptsOfLanguage(std::string_view languageTag) {
  std::vector<int32_t> out;
  if (languageTag.empty()) return out;
  const std::string tag(languageTag);
  // No language is written in more than a handful of scripts.
  UScriptCode codes[16];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t count = uscript_getCode(tag.c_str(), codes, 16, &status);
  // More than 16 codes counts as a failure too (ICU reports a buffer overflow), so the list comes
  // back empty rather than cut short.
  if (U_FAILURE(status)) return out;
  for (int32_t i = 0; i < count; ++i) {
    if (codes[i] != USCRIPT_COMMON && codes[i] != USCRIPT_INHERITED && codes[i] != USCRIPT_UNKNOWN) {
      out.push_back(codes[i]);
    }
  }
  return out;
}

bool isWrittenInScripts(std::u16string_view text, const std::vector<int32_t>& scripts) {
  if (scripts.empty()) return true;
  const auto* units = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Moves i on by one or two units, which is why the loop header has no increment and the
    // `continue` below still makes progress.
    U16_NEXT(units, i, length, c);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) {
      continue;
    }
    const bool covered = std::any_of(scripts.begin(), scripts.end(),
                                     [c](int32_t s) { return uscript_hasScript(c, static_cast<UScriptCode>(s)); });
    if (!covered) return false;
  }
  return true;
}

}  // namespace wrenloft::platform
