/*
 * Builds stores whose surroundings a test controls completely. The harness owns the queue, the
 * clocks, the defaults and the service doubles, and hands them to each store through its
 * environment. The doubles do little or no work: they add a name to one shared log, stamped with
 * the queue's clock, and some also keep arguments or return what the test has put in their public
 * members. A test sets those members, acts on the store, moves time forward and then reads the
 * log. The harness has to outlive its stores, because the environment points back into it.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/error.h"
#include "platform/core/notification_bus.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/media/testing/fake_image_probe.h"
#include "platform/media/testing/fake_pdf_probe.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

// A store on a manual clock and queue, in-memory user defaults that remember every write, and
// service doubles that record what the store asks of them and when.
namespace wrenloft::testing {

// MemoryDefaults that log each write and removal, in order.
class RecordingDefaults final : public platform::MemoryDefaults {
 public:
  using MemoryDefaults::MemoryDefaults;

  struct Write {
    std::string key;
    std::optional<nlohmann::json> value;  // none for a removal
  };

  bool setObject(std::string_view key, nlohmann::json value) override {
    // Logs a copy before the value is moved into the base class. In the opposite order the log
    // would receive a moved-from value. The write is logged whatever the base class returns.
    writes.push_back({std::string(key), value});
    return MemoryDefaults::setObject(key, std::move(value));
  }
  void remove(std::string_view key) override {
    // Logged even if the key holds nothing, so the log shows the request and not whether anything
    // was removed.
    writes.push_back({std::string(key), std::nullopt});
    MemoryDefaults::remove(key);
  }

  // The values written under `key`, in order (removals left out).
  std::vector<nlohmann::json> writesOf(std::string_view key) const {
    std::vector<nlohmann::json> values;
    for (const auto& write : writes) {
      if (write.key == key && write.value) values.push_back(*write.value);
    }
    return values;
  }

  std::vector<Write> writes;
};

// One call a service double received: what, and the manual clock's time.
struct ServiceCall {
  std::string name;
  double at = 0;
  bool operator==(const ServiceCall&) const = default;
};

// Shared log of the calls of every double of one harness.
class CallLog {
 public:
  explicit CallLog(const platform::Clock& clock) : clock_(clock) {}
  // The time comes from the queue's clock, so a test can tell when a delayed service was called by
  // comparing it with the seconds it has advanced.
  void add(std::string name) { calls.push_back({std::move(name), clock_.now()}); }
  int count(std::string_view name) const {
    int n = 0;
    for (const auto& call : calls) n += call.name == name ? 1 : 0;
    return n;
  }
  std::vector<double> times(std::string_view name) const {
    std::vector<double> result;
    for (const auto& call : calls) {
      if (call.name == name) result.push_back(call.at);
    }
    return result;
  }
  void clear() { calls.clear(); }

  std::vector<ServiceCall> calls;

 private:
  // A reference, so the clock has to outlive the log.
  const platform::Clock& clock_;
};

class RecordingSessionAutosave final : public StoreSessionAutosave {
 public:
  explicit RecordingSessionAutosave(CallLog& log) : log_(log) {}

  void performLocalAutosave(WrenloftStore&) override { log_.add("localAutosave"); }
  void performStagedDraftAutosave(WrenloftStore&) override { log_.add("stagedDraftAutosave"); }
  void writeLocalAutosave(WrenloftStore&) override { log_.add("writeLocalAutosave"); }
  std::optional<std::string> localAutosaveURL(WrenloftStore&) override {
    // Stands for a session folder that cannot be reached. Both path queries throw the same POSIX
    // error while the flag is set, and neither adds to the log.
    if (sessionFolderFails) throw platform::Error(platform::ErrorDomain::posix, 13, "Permission denied");
    return localPath;
  }
  std::optional<std::string> draftAutosaveURL(WrenloftStore&) override {
    if (sessionFolderFails) throw platform::Error(platform::ErrorDomain::posix, 13, "Permission denied");
    return draftPath;
  }

  void restoreRecoveryState(WrenloftStore&, const std::string&) override { log_.add("restoreRecoveryState"); }

  std::optional<std::string> localPath;
  std::optional<std::string> draftPath;
  bool sessionFolderFails = false;

 private:
  CallLog& log_;
};

class RecordingProjectSync final : public StoreProjectSync {
 public:
  explicit RecordingProjectSync(CallLog& log) : log_(log) {}

  void performProjectAutosave(WrenloftStore&, const std::string& path, std::int64_t generation) override {
    // The log keeps only the name, so the path and generation go into a list of their own, in the
    // same order as the calls.
    log_.add("projectAutosave");
    projectAutosaves.emplace_back(path, generation);
  }
  void writeHandoffSidecar(WrenloftStore&) override { log_.add("sidecarWrite"); }
  void checkHandoffSidecar(WrenloftStore&) override { log_.add("sidecarCheck"); }
  void saveProject(WrenloftStore&, const std::string& path) override {
    log_.add("saveProject");
    savedProjects.push_back(path);
    // Thrown after the call has been logged and the path kept, so a failed save still counts as an
    // attempt.
    if (saveFailure) throw *saveFailure;
  }
  void importLegacySyncData(WrenloftStore&, const std::string&) override { log_.add("importLegacySyncData"); }
  void restoreHandoffMemory(WrenloftStore&, const WrenloftLocalStateFile&) override {
    log_.add("restoreHandoffMemory");
  }
  void importSnapshots(WrenloftStore&, const std::vector<WrenloftDocumentSnapshot>& snapshots) override {
    log_.add("importSnapshots");
    // Collects the snapshots of successive calls, so a test that imports twice finds both batches
    // here.
    importedSnapshots.insert(importedSnapshots.end(), snapshots.begin(), snapshots.end());
  }
  std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(WrenloftStore&) override {
    log_.add("loadSnapshotsFromDisk");
    return snapshotsOnDisk;
  }

  std::vector<WrenloftDocumentSnapshot> snapshotsOnDisk;
  std::vector<WrenloftDocumentSnapshot> importedSnapshots;
  std::vector<std::pair<std::string, std::int64_t>> projectAutosaves;
  std::vector<std::string> savedProjects;
  std::optional<platform::Error> saveFailure;

 private:
  CallLog& log_;
};

class RecordingOperations final : public StoreOperations {
 public:
  explicit RecordingOperations(CallLog& log) : log_(log) {}

  void scheduleStatisticsRefresh(WrenloftStore&, const std::u16string&, bool immediately) override {
    // The two names let a test count immediate and delayed refreshes apart.
    log_.add(immediately ? "statisticsNow" : "statisticsDebounced");
  }
  void scheduleSearchRefresh(WrenloftStore&, platform::Seconds delay) override {
    log_.add("search");
    searchDelays.push_back(delay);
  }
  void autoStartWritingTimerOnEdit(WrenloftStore&, const std::u16string&) override { log_.add("timerOnEdit"); }
  void autoStartWritingTimer(WrenloftStore&) override { log_.add("timer"); }
  // Shows a Markdown reference for any path, as the real operation does for a readable file.
  void restoreOutlineReference(WrenloftStore& store, const std::optional<std::string>& path,
                               const std::optional<std::string>&) override {
    log_.add("restoreOutlineReference");
    // Without a path the store's reference stays as it was; only the call is logged.
    if (path) store.outlineReference.set(OutlineReference{*path, OutlineReferenceKind::markdown, u"Outline", u""});
  }

  std::vector<double> searchDelays;

 private:
  CallLog& log_;
};

class RecordingReview final : public StoreReviewCoordination {
 public:
  explicit RecordingReview(CallLog& log) : log_(log) {}

  void scheduleWritingToolsRefresh(WrenloftStore&, platform::Seconds, bool afterTyping) override {
    // The delay is dropped here, unlike in the four schedule methods below. Only whether typing
    // caused the refresh is kept, as part of the name.
    log_.add(afterTyping ? "reviewAfterTyping" : "review");
  }
  void refreshRepeatedLanguageReport(WrenloftStore&) override { log_.add("refreshRepeats"); }
  void refreshSentenceStructureReport(WrenloftStore&) override { log_.add("refreshFlow"); }
  void refreshClunkerReport(WrenloftStore&, bool force) override {
    log_.add(force ? "refreshProofreadForced" : "refreshProofread");
  }
  void refreshLineEditReport(WrenloftStore&) override { log_.add("refreshSplits"); }
  // Hides the panes as the coordinator does, without its reports.
  void closeWritingReview(WrenloftStore& store) override {
    log_.add("closeReview");
    store.closeWritingReviewPanes(true);
  }
  void scheduleRepeatedLanguageRefresh(WrenloftStore&, platform::Seconds delay) override {
    log_.add("scheduleRepeats");
    delays.push_back(delay);
  }
  void scheduleSentenceStructureRefresh(WrenloftStore&, platform::Seconds delay) override {
    log_.add("scheduleFlow");
    delays.push_back(delay);
  }
  void scheduleClunkerReportRefresh(WrenloftStore&, platform::Seconds delay) override {
    log_.add("scheduleProofread");
    delays.push_back(delay);
  }
  void scheduleLineEditReportRefresh(WrenloftStore&, platform::Seconds delay) override {
    log_.add("scheduleSplits");
    delays.push_back(delay);
  }

  // Shared by the four schedule methods, in call order. The log has to be read alongside to tell
  // which report a delay belongs to.
  std::vector<double> delays;

 private:
  CallLog& log_;
};

// An undo manager that keeps the registered actions so a test can run them.
class RecordingUndoManager final : public StoreUndoManager {
 public:
  void registerUndo(const void* target, std::function<void()> action) override {
    // Targets and actions are kept in step: the entries at the same index belong to one
    // registration.
    targets.push_back(target);
    actions.push_back(std::move(action));
  }
  // Runs and removes the newest action, as an undo does.
  void undo() {
    // The action is taken out before it runs, so that one which registers a new undo adds it on
    // top and does not have it removed by the pops. There must be at least one action, as the list
    // is not checked.
    auto action = std::move(actions.back());
    actions.pop_back();
    targets.pop_back();
    action();
  }

  int groupingLevel() const override { return level; }
  int addObserver(Event event, std::function<void()> observer) override {
    // Ids start at 1 and are not reused, so removing an observer cannot affect one added later.
    observers.push_back({nextID, event, std::move(observer)});
    return nextID++;
  }
  void removeObserver(int id) override {
    std::erase_if(observers, [id](const Observer& observer) { return observer.id == id; });
  }
  // Tells the observers of `event`, as the manager does after it happened.
  void notify(Event event) {
    // Goes through a copy because an observer may add or remove observers while it runs, which
    // would invalidate a loop over the list itself. An observer removed during the round is still
    // called in it, and one added waits for the next.
    const std::vector<Observer> current = observers;
    for (const Observer& observer : current) {
      if (observer.event == event) observer.call();
    }
  }

  struct Observer {
    int id = 0;
    Event event = Event::didUndo;
    std::function<void()> call;
  };

  std::vector<const void*> targets;
  std::vector<std::function<void()>> actions;
  std::vector<Observer> observers;
  // Set by the test to act as if an undo group were open; registering actions does not change it.
  int level = 0;

 private:
  int nextID = 1;
};

// 2026-03-01T10:00:00Z, the wall-clock time every harness starts at.
inline platform::WallTime harnessStartTime() {
  return std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{10};
}

// The order of the members matters, since they are initialised from top to bottom. The queue comes
// before the log and the notification bus, which are built from it, and the log before the doubles
// that keep a reference to it.
struct StoreHarness {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{harnessStartTime()};
  RecordingDefaults defaults;
  CallLog log{queue.clock()};
  std::shared_ptr<RecordingSessionAutosave> session = std::make_shared<RecordingSessionAutosave>(log);
  std::shared_ptr<RecordingProjectSync> projects = std::make_shared<RecordingProjectSync>(log);
  std::shared_ptr<RecordingOperations> operations = std::make_shared<RecordingOperations>(log);
  std::shared_ptr<RecordingReview> review = std::make_shared<RecordingReview>(log);
  std::vector<AppAppearanceMode> appliedAppearances;
  int fontRegistrations = 0;
  platform::FakeDialogs dialogs;
  std::shared_ptr<platform::FakePdfProbe> pdfProbe = std::make_shared<platform::FakePdfProbe>();
  std::shared_ptr<platform::FakeImageProbe> imageProbe = std::make_shared<platform::FakeImageProbe>();
  platform::NotificationBus notifications{queue};
  // The support folder; empty: the working folder (tests that write there set a temporary one).
  std::string supportDirectory;

  // Returns a new environment on each call, which a test can adjust before creating a store. It
  // holds pointers to members of this harness, and the two lambdas capture the harness itself, so
  // the harness must not be copied or moved while a store uses them.
  StoreEnvironment environment() {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    environment.sessionAutosave = session;
    environment.projectSync = projects;
    environment.operations = operations;
    environment.review = review;
    environment.registerBundledFonts = [this] { ++fontRegistrations; };
    environment.applyAppearance = [this](AppAppearanceMode mode) { appliedAppearances.push_back(mode); };
    environment.dialogs = &dialogs;
    environment.pdfProbe = pdfProbe;
    environment.imageProbe = imageProbe;
    environment.notifications = &notifications;
    environment.supportDirectory = supportDirectory;
    return environment;
  }

  std::shared_ptr<WrenloftStore> make(std::optional<std::string> path = std::nullopt,
                                      std::optional<std::u16string> placeholder = std::nullopt) {
    // Each call uses a new random id but the same defaults, so a second store reads what the first
    // one wrote, as after a restart.
    return WrenloftStore::create(environment(), platform::Uuid::random(), std::move(path), std::move(placeholder));
  }

  // Moves the clock (wall and queue alike) and runs what falls due.
  void advance(double seconds) {
    // The wall clock moves first and in one step. Work that the queue then runs sees the wall time
    // at the end of the interval, even if it was due in the middle.
    wallClock.advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
    queue.advance(seconds);
  }
};

}  // namespace wrenloft::testing
