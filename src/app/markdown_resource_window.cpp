/*
 * Turns a Markdown resource into a top-level window with a heading, a divider and a scrolling
 * text. show first looks for a live window in windows_; when there is none it loads the text, cuts
 * a repeated title, parses the rest and records the new window under the resource name. One
 * function applies the colours, both to a window just built and, through setDark, to those already
 * recorded. The map holds QPointers, so an entry whose window was destroyed reads as null and show
 * builds a fresh one.
 */
#include "app/markdown_resource_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/ui/text_styles.h"
#include "platform/ui/theme_colors.h"
#include "platform/ui/window_keys.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

constexpr std::uint64_t kResourceReadLimit = 8 * 1024 * 1024;

// Paper, heading and text in the light or dark look.
void applyResourceWindowLook(QWidget* window, bool dark) {
  QPalette palette = window->palette();
  const QColor paper = platform::toQColor(platform::editorPaperColor(dark), dark);
  const QColor ink = platform::toQColor(platform::ThemeColors::editorInk(), dark);
  palette.setColor(QPalette::Window, paper);
  palette.setColor(QPalette::Base, paper);
  palette.setColor(QPalette::WindowText, ink);
  palette.setColor(QPalette::Text, ink);
  window->setPalette(palette);
  for (QLabel* label : window->findChildren<QLabel*>()) label->setPalette(palette);
  // Found by the object name that show gives it. A plain QFrame line is drawn in the WindowText
  // colour, so that role carries the hairline colour here instead of the ink.
  if (auto* divider = window->findChild<QFrame*>(QStringLiteral("divider"))) {
    QPalette line = divider->palette();
    line.setColor(QPalette::WindowText, platform::toQColor(platform::ThemeColors::hairline(), dark));
    divider->setPalette(line);
  }
  for (auto* view : window->findChildren<platform::MarkdownView*>()) view->setDark(dark);
}

}  // namespace

std::u16string MarkdownResourceWindows::textBelowTitle(std::u16string_view text, std::u16string_view title) {
  // The window's own heading names it; a first line that repeats it as a level-one heading goes.
  const std::size_t lineEnd = std::min(text.find(u'\n'), text.size());
  std::u16string_view first = text.substr(0, lineEnd);
  if (!first.empty() && first.back() == u'\r') first.remove_suffix(1);
  if (!first.starts_with(u"# ")) return std::u16string(text);
  if (platform::trimmedWhitespaceAndNewlines(first.substr(2)) != platform::trimmedWhitespaceAndNewlines(title)) {
    return std::u16string(text);
  }
  // For "# Hi\n\nText" under the title "Hi", lineEnd is 4, the rest starts at 5 and the loop drops
  // the second break, leaving "Text". A text that is the heading alone gives an empty result.
  std::u16string_view rest = text.substr(std::min(lineEnd + 1, text.size()));
  while (!rest.empty() && (rest.front() == u'\n' || rest.front() == u'\r')) rest.remove_prefix(1);
  return std::u16string(rest);
}

void MarkdownResourceWindows::setDark(bool dark) {
  // Kept for windows built later; show reads it when it colours a new one.
  dark_ = dark;
  for (auto& [name, window] : windows_) {
    if (window) applyResourceWindowLook(window.data(), dark);
  }
}

MarkdownResourceWindows::MarkdownResourceWindows(const platform::Resources& resources,
                                                 const platform::FileSystem& fileSystem)
    : resources_(resources), fileSystem_(fileSystem) {}

MarkdownResourceWindows::~MarkdownResourceWindows() {
  // The windows have no parent, so they are deleted here; for one already destroyed the pointer is
  // null and delete does nothing.
  for (auto& [name, window] : windows_) delete window.data();
}

QWidget* MarkdownResourceWindows::window(const std::string& resourceName) const {
  auto it = windows_.find(resourceName);
  return it == windows_.end() ? nullptr : it->second.data();
}

std::u16string MarkdownResourceWindows::loadText(const std::string& resourceName, const std::u16string& title) const {
  // A resource that is not found, a read that throws and bytes that do not convert all end in the
  // generated text. For "What's New" that is the heading and "No what's new file was found in the
  // app bundle."; textBelowTitle then removes the heading, so the window shows the sentence alone.
  if (auto path = resources_.find(resourceName + ".md")) {
    try {
      if (auto text = platform::utf8ToUtf16(fileSystem_.read(*path, kResourceReadLimit))) return *text;
    } catch (const std::exception&) {
      // Falls through to the generated text.
    }
  }
  return u"# " + title + u"\n\nNo " + platform::lowercased(title) + u" file was found in the app bundle.";
}

void MarkdownResourceWindows::show(const std::u16string& title, const std::string& resourceName) {
  if (QWidget* existing = window(resourceName)) {
    existing->setWindowTitle(platform::toQString(title));
    existing->show();
    existing->raise();
    existing->activateWindow();
    return;
  }
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setWindowTitle(platform::toQString(title));
  window->resize(680, 620);
  platform::closeWithEscapeAndCloseKey(window);
  window->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = new QLabel(platform::toQString(title));
  // QLabel would otherwise guess the format and could render a title that looks like markup.
  heading->setTextFormat(Qt::PlainText);
  platform::FontDescriptor headingFont;
  headingFont.pixelSize = platform::kTitle2TextSize;
  headingFont.weight = 600;
  heading->setFont(platform::makeQFont(headingFont));
  heading->setContentsMargins(24, 22, 24, 14);
  column->addWidget(heading);
  auto* divider = new QFrame;
  divider->setObjectName(QStringLiteral("divider"));
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  column->addWidget(divider);
  auto* scroll = new platform::ScrollView;
  scroll->setFrameShape(QFrame::NoFrame);
  auto* view = new platform::MarkdownView(*scroll);
  // The text takes the focus, so assistive technology names it after its window.
  view->setAccessibleName(platform::toQString(title));
  platform::MarkdownTheme theme = platform::MarkdownTheme::builtIn();
  theme.baseFont.pixelSize = 14;
  view->setTheme(theme);
  view->setInsets({24, 24, 24, 24});
  view->setDocument(std::make_shared<const platform::MarkdownDocument>(
      platform::parseMarkdownDocument(textBelowTitle(loadText(resourceName, title), title))));
  column->addWidget(scroll, 1);
  // Must follow the last addWidget: the heading, the divider and the scroll view get their parent
  // there, and the look reaches only what findChildren sees under the window.
  applyResourceWindowLook(window, dark_);
  // Centred before it is shown, so it does not jump. With 1920 by 1040 available from the origin,
  // a 680 by 620 frame goes to 620, 210. Without a primary screen the position is left alone.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  windows_[resourceName] = window;
  // The text takes the keys at once, so Ctrl+A and Ctrl+C need no click first.
  view->setFocus();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace wrenloft
