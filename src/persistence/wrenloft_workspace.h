#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/workspace_index.h"
#include "persistence/quick_capture.h"
#include "persistence/workspace_browser_session.h"
#include "persistence/write_anywhere_hot_key.h"
#include "platform/core/notification_bus.h"
#include "platform/core/observation_registrar.h"
#include "platform/format/uuid.h"
#include "platform/window/window_handle.h"
#include "store/store_environment.h"
#include "store/store_property.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

class WrenloftPersistence;

// The quick-capture panel and the program that was in front when it was last shown.
struct WrenloftWriteAnywherePanelController {
  std::unique_ptr<QuickCapturePanel> panel;
  std::optional<platform::RunningApplication> previousApplication;
};

// The alert of a project file that could not be written before its session was replaced or the
// application quit.
inline constexpr std::string_view kCouldNotSaveProjectTitle = "Could Not Save Project";

// What the workspace is made with.
struct WorkspaceEnvironment {
  // Every store of the workspace is made with it: queue, clocks, defaults, files, persistence
  // services, dialogs and PDF probe. Its support folder is the workspace's.
  StoreEnvironment store;
  // The notification centre; none: shortcut changes are not heard.
  platform::NotificationBus* notifications = nullptr;
  // Makes the browser session; none: the workspace has no browser.
  std::shared_ptr<WorkspaceBrowserSessionFactory> browserSessions;
  // Shows the browser in the focused window and answers whether it is shown; none: the store's
  // own rules (`showBrowserInApp` of the view modes).
  std::function<bool(WrenloftStore* focusedStore, const platform::WeakWindowHandle& window, bool applicationIsActive)>
      showBrowserInApp;
  // Whether the application is the active one (for the browser's request); none: it is.
  std::function<bool()> isApplicationActive;
  // Told after the keyboard shortcuts changed (the workspace then registers the hot key again).
  std::function<void()> keyboardShortcutsChanged;
  // The desktop's global keys; none: the quick-capture hot key is never registered.
  platform::GlobalHotKeys* globalHotKeys = nullptr;
  // Which program is in front; none: the quick-capture panel takes every program for another one.
  platform::FrontmostApplications* frontmostApplications = nullptr;
  // Makes the quick-capture panel on its first show; none: the panel never opens.
  std::function<std::unique_ptr<QuickCapturePanel>()> makeQuickCapturePanel;
  // Asks the application to quit again, for a quit that arrived while a prompt was open.
  std::function<void()> requestQuit;
};

// The one application-level model: every window session (open, recent and recoverable), the
// focused one, the store of each open session and the window that shows it, and the browser
// session. It keeps the workspace index so the sessions survive a restart. All of it lives on
// the main thread.
//
// Prompts run nested event loops: an open, new, switch, close or quit request made while one
// of the workspace's own requests is still running waits and runs after it.
class WrenloftWorkspace {
  // Declared first: the observable properties below are made with it.
  platform::ObservationRegistrar registrar_;

 public:
  // Restores the saved sessions when `restoresSessions`; `promptsForDestructiveNavigation`
  // defaults to that flag.
  WrenloftWorkspace(WorkspaceEnvironment environment, bool restoresSessions,
                    std::optional<bool> promptsForDestructiveNavigation = std::nullopt);
  ~WrenloftWorkspace();
  WrenloftWorkspace(const WrenloftWorkspace&) = delete;
  WrenloftWorkspace& operator=(const WrenloftWorkspace&) = delete;

  platform::ObservationRegistrar& registrar() { return registrar_; }
  const WorkspaceEnvironment& environment() const { return environment_; }
  WorkspaceBrowserSession* webCompanion() const { return webCompanion_.get(); }

  // ---- Sessions and their stores (wrenloft_workspace.cpp) ----
  WrenloftStore* focusedStore();
  WrenloftStore& storeForSession(const platform::Uuid& sessionID);
  std::vector<platform::Uuid> openSessionIDs() const;
  std::u16string sessionTitle(const WrenloftWindowSessionRecord& record) const;
  // The application-support folder, created when missing.
  std::string supportDirectoryURL() const;
  const std::map<platform::Uuid, std::shared_ptr<WrenloftStore>>& stores() const { return stores_; }

  // ---- Windows (wrenloft_workspace.cpp) ----
  void attachWindow(const std::shared_ptr<platform::WindowHandle>& window, const platform::Uuid& sessionID);
  std::optional<WrenloftWindowState> savedWindowState(const platform::Uuid& sessionID) const;
  void recordWindowState(const platform::Uuid& sessionID, const platform::WindowHandle& window, bool save);
  std::shared_ptr<platform::WindowHandle> window(const platform::Uuid& sessionID) const;
  // The browser's request to be shown in the focused window.
  bool showBrowserInApp();

  // ---- Opening, switching and retiring (workspace_sessions.cpp) ----
  void showOpenPanel();
  void openDocument(const std::string& path);
  void newSession();
  void switchToSession(const platform::Uuid& sessionID);
  bool confirmReplacingFocusedSession();
  void retireFocusedSession();
  void activateSessionRecord(WrenloftWindowSessionRecord record, std::shared_ptr<WrenloftStore> store = nullptr);
  void deleteSessionFolder(const platform::Uuid& sessionID);

  // ---- Closing, persisting and quitting (workspace_closing.cpp) ----
  void closeSession(const platform::Uuid& sessionID);
  // Writes the session for the next launch; a session whose draft the writer declined to save
  // is forgotten instead (forgetDeclinedSession).
  void persistSession(const platform::Uuid& sessionID);
  // Drops the session's record from the open, recent and recoverable lists and deletes its
  // folder; the store, while its window still shows it, stays.
  void forgetDeclinedSession(const platform::Uuid& sessionID);
  void persistAllSessions();
  // True: the application may quit now. Prompts about unsaved drafts on the way.
  bool terminationReply();

  // ---- The index and the recent lists (workspace_index_file.cpp) ----
  void loadIndex();
  void saveIndex();
  void rememberRecentSession(const WrenloftWindowSessionRecord& record);
  void rememberRecoverableSession(const WrenloftWindowSessionRecord& record);
  void clearRecentSessions();
  std::vector<WrenloftWindowSessionRecord> recentProjectSessions() const;
  std::vector<WrenloftWindowSessionRecord> recentOtherSessions() const;
  std::vector<WrenloftWindowSessionRecord> normalizedRecentSessions(
      const std::vector<WrenloftWindowSessionRecord>& records);
  std::vector<WrenloftWindowSessionRecord> recentDocumentSessionRecords();
  WrenloftWindowSessionRecord preferredLaunchSession(const WrenloftWindowSessionRecord& chosen,
                                                     const std::vector<WrenloftWindowSessionRecord>& recent);
  std::u16string nextUntitledTitle() const;
  // Not an empty untitled session: it has a file, a real title or recoverable content.
  bool isMeaningfulSession(const WrenloftWindowSessionRecord& record);

  // ---- Recovery files of sessions (workspace_recovery.cpp) ----
  bool sessionHasRecoverableContent(const WrenloftWindowSessionRecord& record);
  void migrateLegacyAutosave();
  // An index made from what the session folders' own state files say, for when the index is
  // lost or damaged: the newest session with something in it opens, the others become recent
  // and recoverable. None when no folder holds such a session.
  std::optional<WrenloftWorkspaceIndexFile> indexFromSessionFolders();

  // ---- Quick capture on the global hot key (workspace_quick_capture.cpp) ----
  // Brings the desktop's registration in line with the writeAnywhere binding of the focused
  // store (the default table's without one).
  void registerWriteAnywhereHotKey();
  // Hides the panel when it is shown, else shows it over the program in front. True when it
  // did either.
  bool toggleWriteAnywherePanel();
  // Appends the capture to the focused store's notes or editor text; true when something was added.
  bool submitQuickCapture(const std::u16string& text, QuickCaptureDestination destination);
  bool appendCapturedTextToEditor(const std::u16string& text, WrenloftStore& store);
  WrenloftGlobalHotKeyMonitor* writeAnywhereHotKeyMonitor() const { return writeAnywhereHotKeyMonitor_.get(); }
  const WrenloftWriteAnywherePanelController* writeAnywherePanelController() const {
    return writeAnywherePanelController_.get();
  }

  // ---- Observable state ----
  StoreProperty<std::vector<WrenloftWindowSessionRecord>> sessionRecords{registrar_, "sessionRecords", {}};
  StoreProperty<std::vector<WrenloftWindowSessionRecord>> recentSessionRecords{registrar_, "recentSessionRecords", {}};
  StoreProperty<std::vector<WrenloftWindowSessionRecord>> recoverableSessionRecords{
      registrar_, "recoverableSessionRecords", {}};
  StoreProperty<std::optional<platform::Uuid>> focusedSessionID{registrar_, "focusedSessionID", std::nullopt};
  StoreProperty<bool> isTerminating{registrar_, "isTerminating", false};
  StoreProperty<bool> promptsForDestructiveNavigation{registrar_, "promptsForDestructiveNavigation", false};

  static constexpr std::size_t kMaxRecentSessionsAtLoad = 12;
  static constexpr std::size_t kMaxRecoverableSessions = 500;

 private:
  // Runs a request now, or after the request that is running (and may be prompting) ends.
  void request(std::function<void()> body);
  std::shared_ptr<WrenloftStore> makeStore(const platform::Uuid& id, const std::optional<std::string>& path,
                                           std::optional<std::u16string> placeholder,
                                           std::optional<WrenloftStore::CheckedDocument> checked = std::nullopt);
  // The open record with the id, or null; read only (edits go through editOpenRecord()).
  const WrenloftWindowSessionRecord* openRecord(const platform::Uuid& id) const;
  void editOpenRecord(const platform::Uuid& id, const std::function<void(WrenloftWindowSessionRecord&)>& edit);
  WrenloftWindowSessionRecord newUntitledRecord() const;
  WrenloftWindowState capturedWindowState(const platform::WindowHandle& window,
                                          const std::optional<WrenloftWindowState>& saved, bool keepSavedFrame) const;
  void openDocumentNow(const std::string& path);
  // True when the document at `path` can be read; otherwise the focused session's status line
  // and an alert say which file and why, and the caller opens nothing. A text file's text is
  // kept in `checked` for the store that opens it.
  bool refuseUnreadableDocument(const std::string& path, std::optional<WrenloftStore::CheckedDocument>& checked);
  void switchToSessionNow(const platform::Uuid& sessionID, bool confirmed);
  bool terminationReplyNow();
  void closeSessionNow(const platform::Uuid& sessionID);
  // Lets the persistence finish and forget the writes of a session whose store goes away.
  void releaseStore(const platform::Uuid& sessionID);
  platform::Timestamp now() const;
  platform::Defaults& defaults() const { return *environment_.store.defaults; }
  platform::FileSystem& fileSystem() const { return *environment_.store.fileSystem; }
  platform::Dialogs* dialogs() const { return environment_.store.dialogs; }
  // Hides the panel and gives the keyboard back to the program that was in front.
  void hideWriteAnywherePanel();
  // Moves an index that cannot be read aside, logged; when it cannot be moved, the index is
  // not written again in this run.
  void keepDamagedIndexAside(const std::string& path, const std::string& reason);

  WorkspaceEnvironment environment_;
  std::unique_ptr<WorkspaceBrowserSession> webCompanion_;
  std::map<platform::Uuid, std::shared_ptr<WrenloftStore>> stores_;
  std::map<platform::Uuid, platform::WeakWindowHandle> windows_;
  platform::NotificationToken keyboardShortcutObserver_;
  // Guards the workspace's lifetime for the closures it hands out.
  std::shared_ptr<WrenloftWorkspace*> self_;
  bool isRunningRequest_ = false;
  bool savesIndex_ = true;
  std::deque<std::function<void()>> deferredRequests_;
  std::unique_ptr<WrenloftWriteAnywherePanelController> writeAnywherePanelController_;
  std::unique_ptr<WrenloftGlobalHotKeyMonitor> writeAnywhereHotKeyMonitor_;
};

}  // namespace wrenloft
