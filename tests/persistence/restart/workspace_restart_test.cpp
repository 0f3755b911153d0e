// A restart in two processes: the first works in a workspace on the Qt event loop and steps back,
// the second launches on the same folders and must find everything again.

#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/recent_documents.h"
#include "persistence/store_persistence_factory.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/qt/qt_main_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/qt/qt_pdf_probe.h"
#include "platform/media/testing/minimal_pdf.h"
#include "platform/settings/json_file_defaults.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;

// The paths depend on the root alone, so both child processes work on the same files.
struct Folders {
  std::string root;
  std::string support() const { return root + "/Support"; }
  std::string defaultsFile() const { return root + "/defaults.json"; }
  std::string chapter() const { return root + "/Chapter.md"; }
  std::string other() const { return root + "/Other.md"; }
  // The project appears beside Other.md when the save panel is answered with the Markdown path:
  // the name stays and the extension changes.
  std::string otherProject() const { return root + "/Other.wrenloft"; }
  std::string outline() const { return root + "/Outline.pdf"; }
  std::string report() const { return root + "/report.json"; }
};

// One process of the application: the workspace and what it is made with, on Qt's event loop.
class Process {
 public:
  explicit Process(const Folders& folders)
      : defaults_(folders.defaultsFile(), queue_),
        services_(makeStorePersistence(StorePersistenceSetup{.projects = {.supportDirectory = folders.support()}})) {
    WorkspaceEnvironment environment;
    // The environment holds plain pointers to members of this object, so the workspace must not
    // outlive them.
    environment.store.mainQueue = &queue_;
    environment.store.wallClock = &clock_;
    environment.store.defaults = &defaults_;
    environment.store.dialogs = &dialogs_;
    environment.store.pdfProbe = std::make_shared<platform::QtPdfProbe>();
    environment.store.supportDirectory = folders.support();
    services_.addTo(environment.store);
    workspace_ = std::make_unique<WrenloftWorkspace>(std::move(environment), true);
  }

  WrenloftWorkspace& workspace() { return *workspace_; }
  platform::FakeDialogs& dialogs() { return dialogs_; }

  // What the application does as it steps back: every session persisted, every write finished.
  void stepBack() {
    // The order matters: persisting can start new writes, so waiting comes after it, and the
    // defaults are flushed last so that they include what persisting changed.
    workspace_->persistAllSessions();
    services_.sessionAutosave->waitForPendingWrites();
    defaults_.flush();
  }

 private:
  // Members are destroyed in reverse order, so the workspace, declared last, goes first while the
  // dialogs, queue, clock and defaults it points to still exist. The queue also has to come before
  // the defaults, which are constructed with it.
  platform::FakeDialogs dialogs_;
  platform::QtMainQueue queue_;
  platform::SystemWallClock clock_;
  platform::JsonFileDefaults defaults_;
  StorePersistenceServices services_;
  std::unique_ptr<WrenloftWorkspace> workspace_;
};

// Runs `body` in a child process with its own Qt application; the child's exit status.
int inChildProcess(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // QGuiApplication keeps referring to argc and argv, so they are declared outside the block
    // that holds the application. The block ends before _exit, which runs no destructors, so the
    // application is still torn down properly.
    int argc = 1;
    char name[] = "wl_persistence_restart_tests";
    char* argv[] = {name, nullptr};
    int status = 70;
    {
      QGuiApplication application(argc, argv);
      status = body();
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that returns 2 failures gives 2 here. One killed by a signal has no exit status and
  // gives 128, so a crash cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Runs `work` once the event loop turns, then leaves it.
void onEventLoop(const std::function<void()>& work) {
  // The work is queued and not called directly, because quit has no effect before exec has started
  // the loop. exec returns after the quit, so callers can use the results of the work as soon as
  // this function returns.
  QTimer::singleShot(0, [work] {
    work();
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
}

TEST(WorkspaceRestartTest, ASecondProcessFindsTheSessionAsTheFirstLeftIt) {
  platform::TemporaryFolder folder;
  const Folders folders{folder.path()};
  writeWholeFile(folders.other(), "Another file");
  writeWholeFile(folders.chapter(), "# Chapter\n\nIt was a dark night.");
  writeWholeFile(folders.outline(), platform::onePagePdf());

  const int first = inChildProcess([&] {
    Process process(folders);
    // A failed expectation in the child would not reach the parent's test run. The first process
    // therefore counts its failures into the exit status, and the second writes what it saw to a
    // file for the parent to check.
    int failures = 0;
    onEventLoop([&] {
      WrenloftWorkspace& workspace = process.workspace();
      workspace.openDocument(folders.other());
      workspace.focusedStore()->commitEditorBody(u"Another file, edited", false, false);
      // The edited Markdown file is kept as a project before the chapter replaces it.
      process.dialogs().chooseButton("Save...");
      // Both answers are set up before openDocument, since the dialogs come up while it runs.
      process.dialogs().answerSavePanel(folders.other());
      workspace.openDocument(folders.chapter());
      WrenloftStore& store = *workspace.focusedStore();
      // The store would still show the earlier file if saving it had failed or been cancelled.
      if (store.documentURL.peek() != folders.chapter()) ++failures;
      store.commitEditorBody(u"# Chapter\n\nIt was a dark and stormy night.", false, false);
      store.updateNotes(u"Check the weather.");
      // Counted in UTF-16 units, the heading and two line breaks fill 0 to 10 and "It " fills 11
      // to 13, so 14 with length 5 selects "was a".
      store.editorSelection.set(platform::Range16{14, 5});
      store.openOutlineReference(folders.outline());
      if (!store.outlineReference.peek()) ++failures;
      writeWholeFile(folders.report(), nlohmann::json{{"session", workspace.focusedSessionID.peek()->text()}}.dump());
    });
    // Runs before the process object goes away, so that the edits, notes and selection are on disk
    // for the next launch.
    process.stepBack();
    return failures;
  });
  ASSERT_EQ(first, 0) << "the first process could not do its work";
  // Read before the second process starts, because that one writes its own report over the same
  // file.
  const std::string firstSession = nlohmann::json::parse(readWholeFile(folders.report()))["session"];

  const int second = inChildProcess([&] {
    // Nothing is opened in this process. Constructing the workspace on the same folders has to
    // restore the session by itself.
    Process process(folders);
    nlohmann::json seen;
    onEventLoop([&] {
      WrenloftWorkspace& workspace = process.workspace();
      WrenloftStore& store = *workspace.focusedStore();
      seen["session"] = workspace.focusedSessionID.peek()->text();
      seen["body"] = platform::utf16ToUtf8(store.currentEditorBody());
      seen["notes"] = platform::utf16ToUtf8(store.document.peek().notes);
      seen["selection"] = {store.editorSelection.peek().location, store.editorSelection.peek().length};
      seen["launchRestoreSource"] = platform::utf16ToUtf8(store.launchRestoreSource.peek());
      const auto& reference = store.outlineReference.peek();
      // A missing reference is reported as an empty string, so the parent sees a failed comparison
      // and the child does not crash on a null value.
      seen["reference"] = reference ? reference->url : "";
      seen["referenceIsPdf"] = reference && reference->kind == OutlineReferenceKind::pdf;
      std::vector<std::string> recent;
      for (const auto& record : workspace.recentSessionRecords.peek()) recent.push_back(record.documentURLPath.value_or(""));
      seen["recentSessions"] = recent;
    });
    writeWholeFile(folders.report(), seen.dump());
    return 0;
  });
  ASSERT_EQ(second, 0);

  const nlohmann::json seen = nlohmann::json::parse(readWholeFile(folders.report()));
  EXPECT_EQ(seen["session"], firstSession);
  EXPECT_EQ(seen["body"], "# Chapter\n\nIt was a dark and stormy night.");
  EXPECT_EQ(seen["notes"], "Check the weather.");
  EXPECT_EQ(seen["selection"], (nlohmann::json{14, 5}));
  EXPECT_EQ(seen["launchRestoreSource"], "selection");
  EXPECT_EQ(seen["reference"], folders.outline());
  EXPECT_EQ(seen["referenceIsPdf"], true);
  // The retired session first, then the records made from the recent documents.
  EXPECT_EQ(seen["recentSessions"], (nlohmann::json{folders.otherProject(), folders.chapter(), folders.other()}));
  const auto savedDefaults = nlohmann::json::parse(readWholeFile(folders.defaultsFile()));
  // The paths run from the latest to the earliest: Other.md was opened first, then became a
  // project, and the chapter was opened last. A missing key yields a JSON null, which fails the
  // comparison without throwing.
  EXPECT_EQ(savedDefaults.value(std::string(kRecentDocumentPathsKey), nlohmann::json()),
            (nlohmann::json{folders.chapter(), folders.otherProject(), folders.other()}));
}

}  // namespace
}  // namespace wrenloft
