// Application entry. The shell grows here; for now it opens the main window.
#include <QApplication>
#include <QMainWindow>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (std::getenv("WRENLOFT_RESOURCES_DIR") == nullptr) {
    setenv("WRENLOFT_RESOURCES_DIR", WRENLOFT_BUILD_RESOURCES_DIR, 0);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Wrenloft");
  QMainWindow window;
  window.setWindowTitle("Wrenloft");
  window.resize(1100, 760);
  window.show();
  return QApplication::exec();
}
