// Application entry. The shell grows here; for now it opens one window with a text view in a
// scroll view on an empty document, so the text system can be tried by hand.
#include <QApplication>
#include <QMainWindow>
#include <cstdlib>

#include "platform/core/qt/qt_main_queue.h"
#include "platform/fonts/process_fonts.h"
#include "platform/fs/app_paths.h"
#include "platform/fs/temporary_files.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/undo_manager.h"

int main(int argc, char* argv[]) {
  using namespace wrenloft::platform;
  if (std::getenv("WRENLOFT_RESOURCES_DIR") == nullptr) {
    setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_BUILD_RESOURCES_DIR, 0);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Wrenloft");
  registerResourceFonts(std::getenv("WRENLOFT_RESOURCES_DIR"));
  // Before anything of ours is read or written: what interrupted writes of an earlier run left.
  sweepApplicationFolders(AppPaths());

  QtMainQueue queue;
  UndoManager undo(&queue);

  QMainWindow window;
  window.setWindowTitle("Wrenloft");
  window.resize(1100, 760);
  auto* scroll = new ScrollView(&window);
  auto* view = new TextView(&undo);
  view->setFont(FontDescriptor{"", 17});
  view->setTextContainerInset({48, 40});
  ParagraphStyle paragraph;
  paragraph.lineSpacing = 6;
  paragraph.paragraphSpacing = 12;
  Attributes typing = *view->typingAttributes();
  typing.set(attr::kParagraphStyle, paragraph);
  typing.set(attr::kForegroundColor, Color::dynamic({11 / 255.0, 13 / 255.0, 11 / 255.0, 1}, {223 / 255.0, 223 / 255.0, 223 / 255.0, 1}));
  view->setTypingAttributes(typing);
  view->setBackgroundColor(Color::rgb(0.98, 0.97, 0.95));
  scroll->setDocumentView(view);
  window.setCentralWidget(scroll);
  window.show();
  view->setFocus();
  return QApplication::exec();
}
