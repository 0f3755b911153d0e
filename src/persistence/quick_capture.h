#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/raw_value.h"
#include "platform/hotkey/frontmost_application.h"
#include "platform/text/geometry.h"

// "Write Anywhere": the quick-capture panel the global hot key opens over any program. The rules
// here are Qt-free; the panel's widgets implement QuickCapturePanel above this layer.
namespace wrenloft {

// Where a capture goes.
enum class QuickCaptureDestination { editor, notes };
std::string_view toRaw(QuickCaptureDestination destination);
std::optional<QuickCaptureDestination> quickCaptureDestinationFromRaw(std::string_view raw);
// "Editor" or "Notes".
std::u16string_view quickCaptureDestinationTitle(QuickCaptureDestination destination);

inline constexpr std::u16string_view kQuickCapturePanelTitle = u"Write Anywhere";
inline constexpr std::u16string_view kAddedToNotesStatus = u"Added to Notes.";
inline constexpr std::u16string_view kAddedToEditorStatus = u"Added to Editor.";
inline constexpr std::u16string_view kDiscardCaptureTitle = u"Discard quick capture?";
inline constexpr std::u16string_view kDiscardCaptureMessage = u"This capture has not been added to Wrenloft.";
inline constexpr std::u16string_view kDiscardCaptureButton = u"Discard";
inline constexpr std::u16string_view kCancelButton = u"Cancel";
inline constexpr std::u16string_view kQuickCaptureHint = u"Return sends. Shift-Return adds a line.";
inline constexpr std::u16string_view kWillBeAppendedSuffix = u" will be appended.";
inline constexpr std::u16string_view kSendButton = u"Send";
inline constexpr std::u16string_view kCloseHelp = u"Close";
inline constexpr platform::Size kQuickCapturePanelSize{600, 248};
// The panel's top sits this far below the top of the visible screen area, its bottom at least
// the second distance above the area's bottom.
inline constexpr double kQuickCapturePanelTopInset = 96;
inline constexpr double kQuickCapturePanelBottomInset = 24;
// Window transparency never makes the panel fainter than this.
inline constexpr double kQuickCaptureMinimumAlpha = 0.72;

// The text without white space and line breaks at either end; none when nothing remains.
std::optional<std::u16string> trimmedNonBlankText(std::u16string_view text);

// The existing text with the capture after it, a blank line between: the capture alone when the
// existing text is blank; no line feed added after two, one after one (CRLF counts as one
// character, not as a line feed), two otherwise.
std::u16string appendingCapturedText(std::u16string_view capture, std::u16string_view existing);

// The panel's opacity: the window opacity (at least 0.72) while window transparency is on, else 1.
double quickCapturePanelAlpha(bool usesWindowTransparency, double windowOpacity);

// True when `application` is some other program: none at all, or neither this process nor
// another copy of this executable.
bool isOtherApplication(const std::optional<platform::RunningApplication>& application,
                        const platform::RunningApplication& current);

// One screen: its whole area and the part windows may use.
struct CaptureScreen {
  platform::Rect frame;
  platform::Rect visibleFrame;
};

// Where the panel's top-left corner goes: centred on the first screen whose frame holds the
// pointer (else the main one), its top 96 below the top of the visible area but its bottom no
// closer than 24 to the area's bottom. None without any screen: the panel is centred instead.
std::optional<platform::Point> quickCapturePanelOrigin(const std::vector<CaptureScreen>& screens,
                                                       std::optional<std::size_t> mainScreen, platform::Point pointer,
                                                       platform::Size panel);

// What the panel's view may do: send a capture (true when it was added) and close without sending.
struct QuickCaptureActions {
  std::function<bool(const std::u16string& text, QuickCaptureDestination destination)> submit;
  std::function<void()> close;
};

// The floating panel, as the workspace drives it. Made once, by the first show, and kept.
class QuickCapturePanel {
 public:
  virtual ~QuickCapturePanel() = default;
  virtual bool isVisible() const = 0;
  // Hides the panel, handing the keyboard back.
  virtual void orderOut() = 0;
  virtual void setAlpha(double alpha) = 0;
  // Replaces the view with a fresh one: empty draft, destination notes, no confirmation.
  virtual void resetContent(QuickCaptureActions actions) = 0;
  // Places the panel on the screen under the pointer (quickCapturePanelOrigin).
  virtual void positionOnScreenUnderPointer() = 0;
  // Shows it above every window, on every desktop, and gives its text area the keyboard.
  virtual void orderFrontAndFocus() = 0;
};

}  // namespace wrenloft
