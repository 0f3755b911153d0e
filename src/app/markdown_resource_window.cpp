#include "app/markdown_resource_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/case_map.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

constexpr std::uint64_t kResourceReadLimit = 8 * 1024 * 1024;

}  // namespace

MarkdownResourceWindows::MarkdownResourceWindows(const platform::Resources& resources,
                                                 const platform::FileSystem& fileSystem)
    : resources_(resources), fileSystem_(fileSystem) {}

MarkdownResourceWindows::~MarkdownResourceWindows() {
  for (auto& [name, window] : windows_) delete window.data();
}

QWidget* MarkdownResourceWindows::window(const std::string& resourceName) const {
  auto it = windows_.find(resourceName);
  return it == windows_.end() ? nullptr : it->second.data();
}

std::u16string MarkdownResourceWindows::loadText(const std::string& resourceName, const std::u16string& title) const {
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
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, platform::toQColor(platform::editorPaperColor(), false));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = new QLabel(platform::toQString(title));
  heading->setTextFormat(Qt::PlainText);
  platform::FontDescriptor headingFont;
  headingFont.pixelSize = 22;
  headingFont.weight = 600;
  heading->setFont(platform::makeQFont(headingFont));
  heading->setContentsMargins(24, 22, 24, 14);
  column->addWidget(heading);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  column->addWidget(divider);
  auto* scroll = new platform::ScrollView;
  scroll->setFrameShape(QFrame::NoFrame);
  auto* view = new platform::MarkdownView(*scroll);
  platform::MarkdownTheme theme = platform::MarkdownTheme::builtIn();
  theme.baseFont.pixelSize = 14;
  view->setTheme(theme);
  view->setInsets({24, 24, 24, 24});
  view->setDocument(std::make_shared<const platform::MarkdownDocument>(
      platform::parseMarkdownDocument(loadText(resourceName, title))));
  column->addWidget(scroll, 1);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  windows_[resourceName] = window;
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace wrenloft
