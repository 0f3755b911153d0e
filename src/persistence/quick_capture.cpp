/*
 * Holds the rules of quick capture: which text counts as a capture, how it joins existing text,
 * how opaque the panel is, where it opens, and whether a running application is a different one.
 * The functions keep no state and change none of their arguments, so they can be called in any
 * order. Missing or unusable input mostly leads to a fallback; where there is no sensible answer,
 * the result is empty.
 */
#include "persistence/quick_capture.h"

#include <algorithm>
#include <cmath>

#include "platform/unicode/trim.h"

namespace wrenloft {

namespace {

constexpr RawValueTable<QuickCaptureDestination, 2> kDestinations{{"editor", "notes"}};

// Whether the character ending at `end` is a lone line feed (not the end of a CRLF).
bool lineFeedEndsAt(std::u16string_view text, std::size_t end) {
  return end >= 1 && text[end - 1] == u'\n' && !(end >= 2 && text[end - 2] == u'\r');
}

}  // namespace

std::string_view toRaw(QuickCaptureDestination destination) { return kDestinations.toRaw(destination); }

std::optional<QuickCaptureDestination> quickCaptureDestinationFromRaw(std::string_view raw) {
  return kDestinations.fromRaw(raw);
}

std::u16string_view quickCaptureDestinationTitle(QuickCaptureDestination destination) {
  return destination == QuickCaptureDestination::editor ? u"Editor" : u"Notes";
}

std::optional<std::u16string> trimmedNonBlankText(std::u16string_view text) {
  const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(text);
  if (trimmed.empty()) return std::nullopt;
  return std::u16string(trimmed);
}

std::u16string appendingCapturedText(std::u16string_view capture, std::u16string_view existing) {
  // Existing text that is only whitespace is dropped, not kept in front of the capture.
  if (platform::trimmedWhitespaceAndNewlines(existing).empty()) return std::u16string(capture);
  std::u16string result(existing);
  const std::size_t end = existing.size();
  // The capture should follow one blank line. After "a" two line feeds are added, after "a\n" one,
  // after "a\n\n" none. A CRLF ending does not count as a line feed here, so it takes the last
  // branch and gets two.
  if (lineFeedEndsAt(existing, end) && lineFeedEndsAt(existing, end - 1)) {
    // Two line feeds already make the blank line.
  } else if (lineFeedEndsAt(existing, end)) {
    result += u'\n';
  } else {
    result += u"\n\n";
  }
  result += capture;
  return result;
}

double quickCapturePanelAlpha(bool usesWindowTransparency, double windowOpacity) {
  // NaN would pass through std::clamp unchanged, so it is treated as opaque.
  if (!usesWindowTransparency || std::isnan(windowOpacity)) return 1.0;
  return std::clamp(windowOpacity, kQuickCaptureMinimumAlpha, 1.0);
}

bool isOtherApplication(const std::optional<platform::RunningApplication>& application,
                        const platform::RunningApplication& current) {
  if (!application) return true;
  // An equal process ID settles the matter. A different or missing one does not, so the executable
  // paths decide: a second process of the same executable is not another application, while an
  // unknown path counts as one.
  if (application->processID && application->processID == current.processID) return false;
  if (!application->executablePath || !current.executablePath) return true;
  return *application->executablePath != *current.executablePath;
}

std::optional<platform::Point> quickCapturePanelOrigin(const std::vector<CaptureScreen>& screens,
                                                       std::optional<std::size_t> mainScreen, platform::Point pointer,
                                                       platform::Size panel) {
  const auto underPointer = std::find_if(screens.begin(), screens.end(), [&](const CaptureScreen& screen) {
    // The upper bounds are exclusive, so a shared edge belongs to one screen: with screens
    // spanning 0–100 and 100–200, x = 100 is on the second.
    return pointer.x >= screen.frame.minX() && pointer.x < screen.frame.maxX() && pointer.y >= screen.frame.minY() &&
           pointer.y < screen.frame.maxY();
  });
  const CaptureScreen* target = nullptr;
  if (underPointer != screens.end()) {
    // With the pointer on no screen, the main screen is used, provided its index is within the
    // list.
    target = &*underPointer;
  } else if (mainScreen && *mainScreen < screens.size()) {
    target = &screens[*mainScreen];
  }
  if (target == nullptr) return std::nullopt;
  const platform::Rect& visible = target->visibleFrame;
  // Centred across, and set below the top edge by the top inset unless that would break the bottom
  // inset. With a visible area from 0 to 1000 and a panel 300 high, the origin is at most 700 less
  // the bottom inset.
  return platform::Point{visible.midX() - 0.5 * panel.width,
                         std::min(visible.minY() + kQuickCapturePanelTopInset,
                                  visible.maxY() - kQuickCapturePanelBottomInset - panel.height)};
}

}  // namespace wrenloft
