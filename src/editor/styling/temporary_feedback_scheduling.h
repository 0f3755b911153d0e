#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// When temporary Markdown feedback runs and over which lines. It is for long texts (or while the
// debug switch holds back full passes), runs synchronously and keeps no state: the range stays
// proportional to the screen or to one paragraph, never to the text.

// Feedback candidates longer than this become a window of this many units around their centre.
inline constexpr int64_t kFeedbackWindowLength = 12'000;
// A window widened to its paragraphs is kept only up to this length.
inline constexpr int64_t kFeedbackParagraphWindowLength = 24'000;
// A selection change this soon after a key is the key's own caret move.
inline constexpr platform::Seconds kFeedbackTypingWindow = 0.08;

// The reasons that describe the screen rather than a place in the text: their range is the
// visible range as read (none or empty: not read), not a seed.
bool isVisibleFeedbackReason(std::u16string_view reason);
// "scroll", "scrollSettled" and "postLaunchScroll": the measured lines alone decide.
bool isScrollTimeFeedbackReason(std::u16string_view reason);

// Checks the guards (plain mode, ambient focus or its overlay, a short text, the launch restore
// holding the view, a key within 0.08 s unless the reason is "textDidChange"; the last two not for
// "launchVisible") and, when they pass, calls the coordinator's feedback handler before returning.
// `seed` is where an edit or a selection happened; `visible` the visible range as read.
void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                                       std::optional<platform::Range16> seed, std::optional<platform::Range16> visible,
                                       std::u16string_view reason);

// The lines a feedback covers: the seed's paragraphs, or for a rangeless request the measured
// visible lines (with the visible range as read where that stays small), else the range as read,
// else the estimated top; at most 12,000 units around the candidate's centre, or its paragraphs
// while they stay within 24,000.
std::optional<platform::Range16> temporaryMarkdownFeedbackRequest(WrenloftTextEditor::Coordinator& coordinator,
                                                                  EditorTextSurface& surface,
                                                                  std::optional<platform::Range16> seed,
                                                                  std::optional<platform::Range16> visible,
                                                                  std::u16string_view reason);

// The whole lines on screen, widened by 8 lines each way; none outside a scroll view or for an
// empty text. Lays out only what meets the visible rectangle.
std::optional<platform::Range16> visibleLineRange(WrenloftTextEditor::Coordinator& coordinator,
                                                  EditorTextSurface& surface);
// The lines between the insertion points at the top and the bottom of the screen, widened by 3
// lines each way: the answer when nothing on screen is laid out.
std::optional<platform::Range16> visibleInsertionRange(EditorTextSurface& surface, const platform::Rect& visibleRect);

}  // namespace wrenloft
