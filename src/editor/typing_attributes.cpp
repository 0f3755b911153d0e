// The look new characters get as they are typed, and text checking switched off while keys
// arrive and back on once they stop. Both compare a signature first, so a key in steady state
// costs two string comparisons.
#include <algorithm>
#include <charconv>

#include "editor/code_text_color.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_coordinator.h"
#include "editor/editor_fonts.h"
#include "platform/fonts/font_metrics.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

namespace {

std::u16string flag(bool on) { return on ? u"true" : u"false"; }

// None of the five substitutions and detections is on.
bool substitutionsDisabled(const WrenloftTextEditor& v) {
  // Spell checking, grammar checking, spelling correction and smart insert and delete are not
  // looked at, so this can be true while those are on.
  return !v.isAutomaticQuoteSubstitutionEnabled && !v.isAutomaticDashSubstitutionEnabled &&
         !v.isAutomaticTextReplacementEnabled && !v.isAutomaticLinkDetectionEnabled &&
         !v.isAutomaticDataDetectionEnabled;
}

// "%.2f", independent of the process locale.
std::u16string twoDecimals(double value) {
  char buffer[64];
  // Two decimals are all a signature sees: 18 and 18.001 both give "18.00", so such a small change
  // does not count as a new font size or line height.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::u16string(buffer, result.ptr);
}

}  // namespace

// One text for everything that should make the switches be set again: the typing state, the size
// class of the text and the nine settings in a fixed order. With the default settings a short,
// resting text gives "idle|small|true|false|false" and so on. A setting that
// applyTextCheckingSettings reads must also be listed here, or a change to it alone would not
// reach the surface.
std::u16string Coordinator::textCheckingSignature(bool typing, int64_t length) const {
  const WrenloftTextEditor& v = editorValue_;
  std::u16string s = typing ? u"typing" : u"idle";
  s += length < editor::kLargeTextLength ? u"|small" : u"|large";
  for (bool setting : {v.isSpellCheckingEnabled, v.isGrammarCheckingEnabled, v.isAutomaticSpellingCorrectionEnabled,
                       v.isSmartInsertDeleteEnabled, v.isAutomaticQuoteSubstitutionEnabled,
                       v.isAutomaticDashSubstitutionEnabled, v.isAutomaticLinkDetectionEnabled,
                       v.isAutomaticDataDetectionEnabled, v.isAutomaticTextReplacementEnabled}) {
    s += u'|';
    s += flag(setting);
  }
  return s;
}

// Suspension holds back spell checking, grammar checking and spelling correction; the other
// switches follow their settings whether or not keys are arriving. With spell checking on and
// suspended, continuousSpellChecking is false and spellingRestsWhileTyping is true; with it off,
// both are false.
Coordinator::TextEngineState Coordinator::applyTextCheckingSettings(bool suspended) {
  const WrenloftTextEditor& v = editorValue_;
  TextCheckingSwitches switches;
  switches.smartInsertDelete = v.isSmartInsertDeleteEnabled;
  switches.automaticQuoteSubstitution = v.isAutomaticQuoteSubstitutionEnabled;
  switches.automaticDashSubstitution = v.isAutomaticDashSubstitutionEnabled;
  switches.automaticTextReplacement = v.isAutomaticTextReplacementEnabled;
  switches.automaticLinkDetection = v.isAutomaticLinkDetectionEnabled;
  switches.automaticDataDetection = v.isAutomaticDataDetectionEnabled;
  switches.automaticTextCompletion = false;
  switches.continuousSpellChecking = v.isSpellCheckingEnabled && !suspended;
  switches.spellingRestsWhileTyping = v.isSpellCheckingEnabled && suspended;
  switches.grammarChecking = v.isGrammarCheckingEnabled && !suspended;
  switches.automaticSpellingCorrection = v.isAutomaticSpellingCorrectionEnabled && !suspended;
  if (surface_) surface_->setTextCheckingSwitches(switches);
  // The first value says that spell checking is wanted but resting, the second that no
  // substitution or detection is on.
  return {v.isSpellCheckingEnabled && suspended, substitutionsDisabled(v)};
}

Coordinator::TextEngineState Coordinator::applyTextCheckingIfNeeded(bool typing) {
  std::u16string signature = textCheckingSignature(typing, surface_ ? surface_->length() : 0);
  if (signature != lastTextCheckingSignature) {
    lastTextCheckingSignature = std::move(signature);
    return applyTextCheckingSettings(typing);
  }
  // The same pair applyTextCheckingSettings would return, so the caller gets the state even when
  // no switch had to be set.
  return {editorValue_.isSpellCheckingEnabled && typing, substitutionsDisabled(editorValue_)};
}

// Holds the three editor values that the base and code attributes are built from. Code and body
// differ in the first word, so moving the caret between the two kinds of line changes the
// signature even when the font stays the same.
std::u16string Coordinator::typingAttributesSignature(bool code) const {
  std::u16string s = code ? u"code|" : u"body|";
  s += editorValue_.fontChoice.text();
  s += u'|';
  s += twoDecimals(editorValue_.fontSize);
  s += u'|';
  s += twoDecimals(editorValue_.editorLineHeight);
  return s;
}

// The selection is normalized before the caret's line is examined, so the choice between code and
// body rests on the selection as it stands afterwards.
Coordinator::TextEngineState Coordinator::prepareTypingAttributes() {
  const TextEngineState state = applyTextCheckingIfNeeded(true);
  normalizeCodeLineSelection();
  const std::optional<std::pair<int64_t, bool>> codeLine = caretCodeLineContentStart();
  const bool code = codeLine && codeLine->second;
  std::u16string signature = typingAttributesSignature(code);
  // The signature is stored only when a surface is there to take the attributes; without one, the
  // next call with a surface still sets them.
  if (signature != lastTypingAttributesSignature && surface_) {
    lastTypingAttributesSignature = std::move(signature);
    surface_->setTypingAttributes(code ? codeTypingAttributes(std::nullopt, std::nullopt, true) : baseTypingAttributes());
  }
  // The coordinator stores this handler in itself, so a strong pointer inside it would keep the
  // coordinator alive for good.
  std::weak_ptr<Coordinator> weak = weakSelf();
  textCheckingRestoreHandler = [weak] {
    if (auto self = weak.lock(); self && self->surface_) self->applyTextCheckingIfNeeded(false);
  };
  scheduleTextCheckingRestore();
  return state;
}

// Each call cancels the waiting restore and posts a new one, so a run of keys leaves a single
// restore, one full delay after the last key.
void Coordinator::scheduleTextCheckingRestore() {
  isTextCheckingTemporarilySuspended = true;
  if (textCheckingRestoreWorkItem) textCheckingRestoreWorkItem->cancel();
  std::weak_ptr<Coordinator> weak = weakSelf();
  textCheckingRestoreWorkItem = queue_.postAfter(kTextCheckingRestoreDelay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The item and the flag are cleared before the handler runs, so a handler that schedules again
    // would not have its new state wiped out here.
    self->textCheckingRestoreWorkItem.reset();
    self->isTextCheckingTemporarilySuspended = false;
    if (self->textCheckingRestoreHandler) self->textCheckingRestoreHandler();
  });
}

// The look outside code lines. Unlike codeTypingAttributes, it also sets a clear background and
// the ligature value.
platform::Attributes Coordinator::baseTypingAttributes() const {
  platform::ParagraphStyle paragraph;
  paragraph.lineSpacing = editorValue_.editorLineHeight;
  paragraph.paragraphSpacing = 12;
  paragraph.lineBreakMode = platform::LineBreakMode::byWordWrapping;
  platform::Attributes a;
  a.set(platform::attr::kFont, resolveFont(editorValue_.fontChoice, editorValue_.fontSize));
  a.set(platform::attr::kForegroundColor, platform::editorTextColor());
  a.set(platform::attr::kBackgroundColor, platform::Color::clear());
  a.set(platform::attr::kParagraphStyle, paragraph);
  a.set(platform::attr::kLigature, int64_t{1});
  return a;
}

// The first line starts at 0 because its indentation is in the text itself; wrapped lines start
// four spaces in, under the code. Later tab stops are at least 24 apart: a width of 20 gives an
// interval of 24, a width of 40 gives 40.
platform::ParagraphStyle Coordinator::indentedCodeParagraphStyle(const platform::FontDescriptor& font) const {
  const double w = platform::stringWidth(font, u"    ");
  platform::ParagraphStyle paragraph;
  paragraph.lineSpacing = editorValue_.editorLineHeight;
  paragraph.paragraphSpacing = 12;
  paragraph.lineBreakMode = platform::LineBreakMode::byWordWrapping;
  paragraph.headIndent = w;
  paragraph.firstLineHeadIndent = 0;
  paragraph.tabStops = {platform::TabStop{w, platform::TextAlignment::left}};
  paragraph.defaultTabInterval = std::max(w, 24.0);
  return paragraph;
}

platform::Attributes Coordinator::codeTypingAttributes(std::optional<platform::FontDescriptor> font,
                                                       std::optional<platform::Color> color, bool indented) const {
  // The indent is measured with this same font, so it matches the spaces as they are drawn.
  const platform::FontDescriptor f = font ? *font : codeFont(editorValue_.fontSize);
  platform::Attributes a;
  a.set(platform::attr::kFont, f);
  a.set(platform::attr::kForegroundColor, color ? *color : codeTextColor());
  if (indented) a.set(platform::attr::kParagraphStyle, indentedCodeParagraphStyle(f));
  return a;
}

// Gives where the code on the caret's line begins and whether the caret has reached it. With a
// line starting at 100 and an indentation unit of 4, a caret at 102 gives (104, false) and one at
// 104 gives (104, true). There is no answer for a selection with length, an empty line or a line
// without an indentation unit.
std::optional<std::pair<int64_t, bool>> Coordinator::caretCodeLineContentStart() {
  if (!surface_) return std::nullopt;
  const std::u16string& text = surface_->string();
  const platform::Range16 sel = surface_->selectedRange();
  const int64_t n = static_cast<int64_t>(text.size());
  // A caret exactly at the end of the text is still valid; only a location past it is refused.
  if (sel.length != 0 || sel.location > n) return std::nullopt;
  const platform::LineBounds line = platform::lineBounds(text, {sel.location, 0});
  const std::u16string_view lineText =
      std::u16string_view(text).substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start));
  if (lineText.empty()) return std::nullopt;
  const std::optional<int64_t> unit = editor::indentationUnit(lineText, n < editor::kLargeTextLength);
  if (!unit) return std::nullopt;
  const int64_t contentStart = line.start + *unit;
  return std::make_pair(contentStart, sel.location >= contentStart);
}

}  // namespace wrenloft
