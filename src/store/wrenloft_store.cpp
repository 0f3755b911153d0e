/*
 * Builds a store and gives the rest of its code the shared ground it works on: the current editor
 * text, the clocks, the queues and the outside services. create() makes the object, gives it a
 * weak reference to itself and then runs construct(), which reads the settings, opens or restores
 * a document and sets the starting editor text. Work posted later goes through that weak
 * reference, so it is skipped once the store is gone. Services absent from the environment are
 * replaced by shared ones that do nothing.
 */
#include "store/wrenloft_store.h"

#include <cassert>
#include <cstring>
#include <filesystem>

#include "platform/core/worker_pool.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"
#include "store/automatic_title.h"

namespace wrenloft {
namespace {

// Services that were left out of the environment: each does nothing.
StoreSessionAutosave& noSessionAutosave() {
  // One instance, made on first use, serves every store without this service, so callers get a
  // reference and need no null check.
  static StoreSessionAutosave instance;
  return instance;
}
StoreProjectSync& noProjectSync() {
  static StoreProjectSync instance;
  return instance;
}
StoreOperations& noOperations() {
  static StoreOperations instance;
  return instance;
}
StoreReviewCoordination& noReview() {
  static StoreReviewCoordination instance;
  return instance;
}
StoreTelemetry& noTelemetry() {
  static StoreTelemetry instance;
  return instance;
}

// A file path made absolute against the working folder and standardized, as a file URL is.
std::string standardizedFilePath(const std::string& path) {
  if (platform::isAbsolutePath(path)) return platform::standardizedPath(path);
  std::error_code error;
  const std::filesystem::path base = std::filesystem::current_path(error);
  // With no readable working folder the path stays relative and is only standardized. Otherwise
  // notes/a.md in /home/w becomes /home/w/notes/a.md.
  if (error) return platform::standardizedPath(path);
  return platform::standardizedPath(platform::appendingPathComponent(base.string(), path));
}

}  // namespace

std::shared_ptr<WrenloftStore> WrenloftStore::create(StoreEnvironment environment, platform::Uuid sessionID,
                                                     std::optional<std::string> initialDocumentPath,
                                                     std::optional<std::u16string> placeholderTitle,
                                                     std::optional<CheckedDocument> checkedDocument) {
  // These three must be supplied; the file system, by contrast, falls back to the local one.
  assert(environment.mainQueue && environment.wallClock && environment.defaults);
  if (!environment.fileSystem) environment.fileSystem = &platform::localFileSystem();
  auto store = std::make_shared<WrenloftStore>(Passkey{}, std::move(environment));
  // Must be set before construct(), since work scheduled through an empty reference would find no
  // store and do nothing.
  store->self_ = WeakStoreReference(store);
  // Construction schedules work that holds the store weakly, so it runs once the shared
  // owner exists.
  store->construct(sessionID, std::move(initialDocumentPath), std::move(placeholderTitle), std::move(checkedDocument));
  return store;
}

WrenloftStore::WrenloftStore(Passkey, StoreEnvironment environment) : environment_(std::move(environment)) {
  const platform::Timestamp created = now();
  document.set(WrenloftDocument{platform::Uuid::random(), u"Untitled", u"", u"", created, created});
  operationsWork_.delivery.open(*environment_.mainQueue);
  latency_.stallMonitorQueue = environment_.stallMonitorThread
                                   ? environment_.stallMonitorThread
                                   : std::make_shared<platform::SteadyPeriodicThread>("wl-latency-stall");
}

// Every work slot cancels the item still waiting in it as the store goes; the undo manager,
// which may outlive the store, loses the store's observers.
WrenloftStore::~WrenloftStore() { detachUndoManager(); }

void WrenloftStore::construct(platform::Uuid id, std::optional<std::string> initialPath,
                              std::optional<std::u16string> placeholder, std::optional<CheckedDocument> checkedDocument) {
  sessionID_ = id;
  if (initialPath) initialDocumentURL_ = standardizedFilePath(*initialPath);
  // A document checked in advance is kept just when its path standardizes to the one being opened;
  // otherwise it is dropped. A kept document has its path rewritten to that same spelling.
  if (initialDocumentURL_ && checkedDocument && standardizedFilePath(checkedDocument->path) == *initialDocumentURL_) {
    checkedDocument->path = *initialDocumentURL_;
    checkedInitialDocument_ = std::move(checkedDocument);
  }
  if (placeholder) {
    const std::u16string_view trimmed = platform::trimmedWhitespaceAndNewlines(*placeholder);
    // A blank placeholder leaves the existing title in place. The trimmed text is a view into
    // placeholder, hence the copy.
    if (!trimmed.empty()) untitledPlaceholderTitle_ = std::u16string(trimmed);
  }

  resetStartupTiming();
  if (environment_.registerBundledFonts) environment_.registerBundledFonts();

  bool restoreWritingReview = false;
  readSettings(restoreWritingReview);

  if (initialDocumentURL_) {
    openInitialDocument(*initialDocumentURL_);
  } else if (restoreSessionState()) {
    const std::u16string& title = document.peek().title;
    const auto automatic = automaticTitleFromBody(document.peek().body);
    // Automatic titling stays on if the document has no file and its title looks generated.
    // Untitled qualifies, and so does a title equal to the one made from the body; a title like
    // Chapter Three that the body does not yield turns it off.
    isAutomaticTitleEnabled = !documentURL.peek() &&
                              (title == u"Untitled" || title == untitledPlaceholderTitle_ ||
                               isNewNumberTitle(title) || (automatic && *automatic == title));
  } else {
    document.mutate([&](WrenloftDocument& value) { value.title = untitledPlaceholderTitle_; });
  }

  if (restoreWritingReview && !outlineReference.peek() && !isPlainEditorMode.peek()) {
    // Passing false shows the remembered tool without treating it as the writer's request, so the
    // stored flag has to be written by the next line.
    showWritingReviewTool(lastWritingReviewTool.peek(), false);
    writeFlag(store_keys::kIsShowingWritingReview, true);
  }

  scheduleStatisticsRefresh(currentEditorBody(), true);
  // An opened or restored document's live text is its body already: a long manuscript is not
  // copied again for it.
  if (!liveEditorBody || *liveEditorBody != document.peek().body) liveEditorBody = document.peek().body;
  lastAutosnapshotBody.set(*liveEditorBody);
  lastAutosnapshotNotes.set(document.peek().notes);
  isLoadingSettings.set(false);
}

// Live text comes first, then staged text, then the document's body. The result refers to the
// store's own string, so it must not be kept across a change to that text.
const std::u16string& WrenloftStore::currentEditorBody() const {
  if (liveEditorBody) return *liveEditorBody;
  if (stagedEditorBody) return *stagedEditorBody;
  return document.get().body;
}

platform::SharedText WrenloftStore::currentEditorText() const {
  if (liveEditorBody) return *liveEditorBody;
  if (stagedEditorBody) return *stagedEditorBody;
  return document.get().body;
}

void WrenloftStore::takeEditorText() {
  // The hand-over commits or stages through the store, whose follow-ups may read again.
  if (!editorTextHandOver_ || isTakingEditorText_) return;
  isTakingEditorText_ = true;
  editorTextHandOver_();
  isTakingEditorText_ = false;
}

void WrenloftStore::resetStartupTiming() { startupTiming_ = {}; }

void WrenloftStore::recordMainThreadStall(Seconds startedAt, Seconds endedAt, double durationMS) {
  std::vector<MainThreadStallEvent>& stalls = latency_.recentMainThreadStalls;
  stalls.push_back(MainThreadStallEvent{startedAt, endedAt, durationMS});
  if (stalls.size() > kMaxRecentMainThreadStalls) {
    // Drops from the front, where the oldest stalls are. One entry over the limit removes exactly
    // one.
    stalls.erase(stalls.begin(), stalls.end() - static_cast<std::ptrdiff_t>(kMaxRecentMainThreadStalls));
  }
}

platform::Timestamp WrenloftStore::now() const { return platform::timestampFrom(environment_.wallClock->now()); }

platform::Seconds WrenloftStore::mediaTime() const { return environment_.mainQueue->clock().now(); }

platform::BackgroundExecutor& WrenloftStore::backgroundExecutor() const {
  return environment_.backgroundExecutor ? *environment_.backgroundExecutor : platform::WorkerPool::shared();
}

std::shared_ptr<const std::u16string> WrenloftStore::sharedCopy(const std::u16string& text) {
  // Compares addresses, not contents: when text is the very string the live or staged text holds,
  // its buffer can be shared without a copy.
  for (const std::optional<platform::SharedText>* held : {&liveEditorBody, &stagedEditorBody}) {
    if (*held && &text == &(*held)->str() && (*held)->buffer()) return (*held)->buffer();
  }
  std::shared_ptr<const std::u16string>& shared = operationsWork_.sharedEditorBody;
  // Comparing costs far less than a second copy of a long text and the memory it holds.
  if (!shared || shared->size() != text.size() ||
      (!text.empty() && std::memcmp(shared->data(), text.data(), text.size() * sizeof(char16_t)) != 0)) {
    // A new string replaces the pointer rather than the characters, so work still holding the old
    // text keeps it unchanged. Equal length is not enough to reuse the held copy: the bytes must
    // match too.
    shared = std::make_shared<const std::u16string>(text);
  }
  return shared;
}

platform::WorkItemHandle WrenloftStore::scheduleWork(Seconds delay, std::function<void(WrenloftStore&)> body) {
  WeakStoreReference weak = weakReference();
  // The returned handle lets a caller cancel the wait. Locking inside the callback keeps the store
  // alive until body returns.
  return environment_.mainQueue->postAfter(delay, [weak, body = std::move(body)] {
    if (auto store = weak.lock()) body(*store);
  });
}

void WrenloftStore::postTask(std::function<void(WrenloftStore&)> body) {
  WeakStoreReference weak = weakReference();
  // No handle is returned here, so the caller cannot cancel posted work; the body is skipped if
  // the store has gone by then.
  environment_.mainQueue->post([weak, body = std::move(body)] {
    if (auto store = weak.lock()) body(*store);
  });
}

StoreSessionAutosave& WrenloftStore::sessionAutosave() const {
  return environment_.sessionAutosave ? *environment_.sessionAutosave : noSessionAutosave();
}
StoreProjectSync& WrenloftStore::projectSync() const {
  return environment_.projectSync ? *environment_.projectSync : noProjectSync();
}
StoreOperations& WrenloftStore::operations() const {
  return environment_.operations ? *environment_.operations : noOperations();
}
StoreReviewCoordination& WrenloftStore::review() const {
  return environment_.review ? *environment_.review : noReview();
}
StoreTelemetry& WrenloftStore::telemetry() const {
  return environment_.telemetry ? *environment_.telemetry : noTelemetry();
}

}  // namespace wrenloft
