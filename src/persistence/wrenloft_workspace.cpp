// The workspace model: its construction, the store of each open session, the windows that show
// them and the support folder everything lives in.

#include "persistence/wrenloft_workspace.h"

#include <exception>
#include <utility>

#include "persistence/wrenloft_persistence.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"
#include "store/store_view_modes.h"

namespace wrenloft {

// Sets up the environment's defaults and the callbacks first, then restores sessions if asked.
// Without restoring, it starts with no stores.
WrenloftWorkspace::WrenloftWorkspace(WorkspaceEnvironment environment, bool restoresSessions,
                                     std::optional<bool> promptsForDestructiveNavigation)
    : environment_(std::move(environment)), self_(std::make_shared<WrenloftWorkspace*>(this)) {
  if (!environment_.store.fileSystem) environment_.store.fileSystem = &platform::localFileSystem();
  if (environment_.browserSessions) {
    webCompanion_ = environment_.browserSessions->makeBrowserSession(defaults());
  }
  // An unset choice follows restoresSessions: a workspace that restores prompts, one that does not
  // stays quiet.
  this->promptsForDestructiveNavigation.set(promptsForDestructiveNavigation.value_or(restoresSessions));

  // The callbacks can outlive the workspace, so they hold only a weak reference to self_. Once
  // self_ is destroyed, lock() gives null and they do nothing.
  const std::weak_ptr<WrenloftWorkspace*> weakSelf = self_;
  if (webCompanion_) {
    webCompanion_->setRequestShowInApp([weakSelf] {
      const auto self = weakSelf.lock();
      return self && (*self)->showBrowserInApp();
    });
  }
  if (environment_.notifications) {
    keyboardShortcutObserver_ = environment_.notifications->observe(
        std::string(kKeyboardShortcutsChangedNotification), nullptr, [weakSelf](const platform::Notification&) {
          const auto self = weakSelf.lock();
          if (!self) return;
          if ((*self)->environment_.keyboardShortcutsChanged) (*self)->environment_.keyboardShortcutsChanged();
          // Registered on a later turn, once whatever changed the shortcuts has finished.
          if (platform::MainQueue* queue = (*self)->environment_.store.mainQueue) {
            // The weak reference is captured again, since the workspace may be gone by the time
            // the posted turn runs.
            queue->post([weakSelf] {
              if (const auto again = weakSelf.lock()) (*again)->registerWriteAnywhereHotKey();
            });
          }
        });
  }

  if (restoresSessions) {
    loadIndex();
    for (const auto& record : sessionRecords.peek()) {
      stores_[record.id] = makeStore(record.id, record.documentURLPath, record.title);
    }
  }
}

WrenloftWorkspace::~WrenloftWorkspace() = default;

platform::Timestamp WrenloftWorkspace::now() const {
  // The wall clock is read without a check, so the environment must supply one before a session is
  // created or updated.
  return platform::timestampFrom(environment_.store.wallClock->now());
}

// Builds a store from a copy of the shared environment, so setting the support folder does not
// touch the original. The store is not registered; the caller puts it in stores_.
std::shared_ptr<WrenloftStore> WrenloftWorkspace::makeStore(const platform::Uuid& id,
                                                            const std::optional<std::string>& path,
                                                            std::optional<std::u16string> placeholder,
                                                            std::optional<WrenloftStore::CheckedDocument> checked) {
  StoreEnvironment environment = environment_.store;
  environment.supportDirectory = supportDirectoryURL();
  return WrenloftStore::create(std::move(environment), id, path, std::move(placeholder), std::move(checked));
}

// Drops the workspace's hold on the store and then the session's writer. A caller that still holds
// the shared pointer keeps the store itself alive.
void WrenloftWorkspace::releaseStore(const platform::Uuid& sessionID) {
  stores_.erase(sessionID);
  if (auto persistence = std::dynamic_pointer_cast<WrenloftPersistence>(environment_.store.sessionAutosave)) {
    persistence->releaseSession(sessionID);
  }
}

// The pointer leads into the open list and is good only until sessionRecords is next set, which
// editOpenRecord does too. Null means the session is not open.
const WrenloftWindowSessionRecord* WrenloftWorkspace::openRecord(const platform::Uuid& id) const {
  for (const auto& record : sessionRecords.peek()) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

// Edits a copy of the list and sets it back whole. `edit` must not change sessionRecords itself,
// because the set below would overwrite that change. An unknown id leaves the contents as they
// were.
void WrenloftWorkspace::editOpenRecord(const platform::Uuid& id,
                                       const std::function<void(WrenloftWindowSessionRecord&)>& edit) {
  auto records = sessionRecords.peek();
  for (auto& record : records) {
    if (record.id == id) {
      edit(record);
      break;
    }
  }
  sessionRecords.set(std::move(records));
}

// Null only when the focus has no store and no session is open. The fallback may create a store,
// so this is not a pure lookup.
WrenloftStore* WrenloftWorkspace::focusedStore() {
  if (const auto& focused = focusedSessionID.peek()) {
    if (auto it = stores_.find(*focused); it != stores_.end()) return it->second.get();
  }
  const auto& records = sessionRecords.peek();
  if (records.empty()) return nullptr;
  // A focus without a store falls back to the first open session, not to the focused one.
  return &storeForSession(records.front().id);
}

WrenloftStore& WrenloftWorkspace::storeForSession(const platform::Uuid& sessionID) {
  if (auto it = stores_.find(sessionID); it != stores_.end()) return *it->second;
  const WrenloftWindowSessionRecord* record = openRecord(sessionID);
  // An id without an open record still gets a store, with neither a file nor a placeholder title.
  auto store = makeStore(sessionID, record ? record->documentURLPath : std::nullopt,
                         record ? std::optional<std::u16string>(record->title) : std::nullopt);
  WrenloftStore& made = *store;
  stores_[sessionID] = std::move(store);
  return made;
}

std::vector<platform::Uuid> WrenloftWorkspace::openSessionIDs() const {
  std::vector<platform::Uuid> ids;
  for (const auto& record : sessionRecords.peek()) ids.push_back(record.id);
  return ids;
}

std::u16string WrenloftWorkspace::sessionTitle(const WrenloftWindowSessionRecord& record) const {
  // The live store's title comes first, because the record's copy can lag behind it.
  if (auto it = stores_.find(record.id); it != stores_.end()) return it->second->displayTitle();
  return record.title;
}

// Tries to create the folder at each call, so a caller can build paths in it at once. A failure is
// swallowed and the path is returned all the same.
std::string WrenloftWorkspace::supportDirectoryURL() const {
  const std::string& folder = environment_.store.supportDirectory;
  // Private from the first write: the index names the writer's documents and drafts.
  try {
    fileSystem().createPrivateDirectory(folder);
  } catch (const std::exception&) {
    // The files inside report their own failures.
  }
  return folder;
}

// ---- Windows ----

WrenloftWindowState WrenloftWorkspace::capturedWindowState(const platform::WindowHandle& window,
                                                           const std::optional<WrenloftWindowState>& saved,
                                                           bool keepSavedFrame) const {
  WrenloftWindowState state;
  const platform::WindowFrame frame = window.frame();
  // With a saved frame of 1200 by 800 and a window filling a 1920 by 1080 screen, keeping the
  // saved frame returns 1200 by 800. Without a saved state the current frame is taken even when
  // keeping was asked for.
  if (keepSavedFrame && saved) {
    state = *saved;
  } else {
    state.frameWidth = frame.width;
    state.frameHeight = frame.height;
    if (frame.hasPosition) {
      state.frameX = frame.x;
      state.frameY = frame.y;
    } else if (saved) {
      // Where the window system never tells a window its place, the place last known stays.
      state.frameX = saved->frameX;
      state.frameY = saved->frameY;
    }
  }
  // Both flags come from the window in every case, replacing those copied from the saved state.
  state.isZoomed = window.isZoomed();
  state.isFullScreen = window.isFullScreen();
  return state;
}

// Ties a window to a session and gives that session the focus. A first frame is recorded only if
// the record has none; the index is not saved here.
void WrenloftWorkspace::attachWindow(const std::shared_ptr<platform::WindowHandle>& window,
                                     const platform::Uuid& sessionID) {
  if (webCompanion_) webCompanion_->attachHostWindow(window);
  windows_[sessionID] = window;
  focusedSessionID.set(sessionID);
  const WrenloftWindowSessionRecord* record = openRecord(sessionID);
  // A saved frame is never overwritten by attaching.
  if (!record || record->windowState || !window) return;
  const WrenloftWindowState state = capturedWindowState(*window, std::nullopt, false);
  editOpenRecord(sessionID, [&](WrenloftWindowSessionRecord& open) { open.windowState = state; });
}

std::optional<WrenloftWindowState> WrenloftWorkspace::savedWindowState(const platform::Uuid& sessionID) const {
  const WrenloftWindowSessionRecord* record = openRecord(sessionID);
  return record ? record->windowState : std::nullopt;
}

void WrenloftWorkspace::recordWindowState(const platform::Uuid& sessionID, const platform::WindowHandle& window,
                                          bool save) {
  const WrenloftWindowSessionRecord* record = openRecord(sessionID);
  // A session that is not open has no record to hold the state, so nothing is captured or saved.
  if (!record) return;
  // Full screen keeps the windowed frame once one is known.
  const WrenloftWindowState state = capturedWindowState(window, record->windowState, window.isFullScreen());
  const platform::Timestamp updated = now();
  // Path and title are left alone; only the frame and the time change. With `save` false the
  // change stays in memory until a later saveIndex.
  editOpenRecord(sessionID, [&](WrenloftWindowSessionRecord& open) {
    open.windowState = state;
    open.updatedAt = updated;
  });
  if (save) saveIndex();
}

// Null for a session that never had a window and for one whose window is gone, since windows_ does
// not keep windows alive.
std::shared_ptr<platform::WindowHandle> WrenloftWorkspace::window(const platform::Uuid& sessionID) const {
  auto it = windows_.find(sessionID);
  return it == windows_.end() ? nullptr : it->second.lock();
}

bool WrenloftWorkspace::showBrowserInApp() {
  WrenloftStore* store = focusedStore();
  platform::WeakWindowHandle window;
  if (const auto& focused = focusedSessionID.peek()) {
    if (auto it = windows_.find(*focused); it != windows_.end()) window = it->second;
  }
  // Without a way to ask, the application counts as active.
  const bool active = environment_.isApplicationActive ? environment_.isApplicationActive() : true;
  if (environment_.showBrowserInApp) return environment_.showBrowserInApp(store, window, active);
  // The namespace is needed: inside the class the plain name finds this member, not the free
  // function.
  return wrenloft::showBrowserInApp(store, window, active);
}

// ---- Requests ----

void WrenloftWorkspace::request(std::function<void()> body) {
  // A request made while another runs is queued rather than nested, so a navigation never starts
  // halfway through another one's steps.
  if (isRunningRequest_) {
    deferredRequests_.push_back(std::move(body));
    return;
  }
  // Clears the flag when the scope ends, even by an exception; a flag left set would queue every
  // later request without running it.
  struct Running {
    bool& flag;
    explicit Running(bool& flag) : flag(flag) { flag = true; }
    ~Running() { flag = false; }
  } running(isRunningRequest_);
  body();
  // The flag is still set here, so requests made by deferred ones join the end of the queue. If
  // the body queues A and B, and A queues C, they run as A, B, C.
  while (!deferredRequests_.empty()) {
    // Moved out and popped before the call, because next() may add to the queue while it runs.
    auto next = std::move(deferredRequests_.front());
    deferredRequests_.pop_front();
    next();
  }
}

}  // namespace wrenloft
