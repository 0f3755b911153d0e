#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"

namespace wrenloft {

namespace platform {
class BackgroundExecutor;
class FileSystem;
class MainQueue;
class SerialQueue;
}  // namespace platform

// One visited page: its address as recorded and when, in seconds since 2001-01-01 UTC.
struct WebHistoryVisit {
  std::string address;
  double visitedAt = 0;

  bool operator==(const WebHistoryVisit&) const = default;
};

// How much history a clearing removes.
enum class WebHistoryPeriod { hour, day, month, all };

inline constexpr WebHistoryPeriod kAllWebHistoryPeriods[] = {WebHistoryPeriod::hour, WebHistoryPeriod::day,
                                                             WebHistoryPeriod::month, WebHistoryPeriod::all};

std::string_view toRaw(WebHistoryPeriod period);
std::optional<WebHistoryPeriod> webHistoryPeriodFromRaw(std::string_view raw);
// "Past hour", "Past day", "Past month", "All time".
std::string_view title(WebHistoryPeriod period);

// A failure of the history store that callers may show; only the reset-required error has a fixed
// code (1) and text.
class WebBrowserHistoryError : public std::runtime_error {
 public:
  WebBrowserHistoryError(std::int64_t code, std::string description)
      : std::runtime_error(description), code_(code), description_(std::move(description)) {}
  static constexpr std::string_view kDomain = "WrenloftBrowserHistory";
  std::int64_t code() const { return code_; }
  const std::string& description() const { return description_; }

 private:
  std::int64_t code_;
  std::string description_;
};

// The pages visited in the browser, kept on this machine in one private JSON file. Lives on the
// main thread; the file is written on a serial queue in the background, saves coalescing so that
// at most one write is in flight, and synchronously (with a bounded wait) when the application quits.
class WebBrowserHistory : public std::enable_shared_from_this<WebBrowserHistory> {
 public:
  using Writer = std::function<void(const std::vector<WebHistoryVisit>& visits, const std::string& path)>;
  // Called on the main thread with the write's failure, or null on success.
  using Completion = std::function<void(std::exception_ptr error)>;
  // Waits until the flush's write signals, for at most `seconds`; true when it did.
  using FlushWait = std::function<bool(std::counting_semaphore<>& done, double seconds)>;
  // The moment one calendar month before `referenceSeconds`, none when the calendar has none.
  using MonthBefore = std::function<std::optional<double>(double referenceSeconds)>;

  struct Options {
    std::string fileURL;
    std::int64_t capacity = 10'000;
    Writer writer;                                  // default: writeFile
    platform::MainQueue* mainQueue = nullptr;       // required
    platform::BackgroundExecutor* queue = nullptr;  // default: a serial queue of the store's own
    FlushWait flushWait;                            // default: a timed wait on the semaphore
    const platform::FileSystem* fileSystem = nullptr;  // for loading; default: the local disk
  };

  static constexpr std::int64_t kMaximumEstimatedBytes = 4'000'000;
  static constexpr std::uint64_t kMaximumFileBytes = 8'000'000;
  static constexpr std::size_t kMaximumAddressBytes = 4'096;
  static constexpr double kMaximumFlushWait = 2.0;
  static constexpr const char* kFileName = "History.json";

  static constexpr const char* kUnreadableMessage =
      "Saved history couldn\u2019t be read. Clear all history to reset it.";
  static constexpr const char* kSaveFailedMessage = "History couldn\u2019t be saved. Please try again.";
  static constexpr const char* kResetRequiredDescription =
      "Saved history couldn\u2019t be read. Choose All time to reset it.";

  static constexpr platform::PropertyId kVisits = "visits";
  static constexpr platform::PropertyId kErrorMessage = "errorMessage";

  // Loads the file; a failed load leaves the store empty and waiting for a reset.
  static std::shared_ptr<WebBrowserHistory> create(Options options);
  ~WebBrowserHistory();
  WebBrowserHistory(const WebBrowserHistory&) = delete;
  WebBrowserHistory& operator=(const WebBrowserHistory&) = delete;

  platform::ObservationRegistrar& registrar() { return registrar_; }
  const std::deque<WebHistoryVisit>& visits() const { return visits_.get(); }
  const std::optional<std::string>& errorMessage() const { return errorMessage_.get(); }
  const std::string& fileURL() const { return fileURL_; }
  std::int64_t capacity() const { return capacity_; }
  std::int64_t estimatedBytes() const { return estimatedBytes_; }
  std::int64_t revision() const { return revision_; }
  bool requiresReset() const { return requiresReset_; }
  bool resetInProgress() const { return resetInProgress_; }
  bool isWriting() const { return isWriting_; }

  // Appends a visit and saves in the background; ignored while a reset is required, for an
  // address that is not recordable and for a non-finite time.
  void record(std::string_view address, double visitedAt);

  // Removes the visits of `period` before `now` and writes the rest; `completion` gets the write's
  // failure, or the reset-required error for a partial clearing of an unreadable file.
  void clear(WebHistoryPeriod period, double now, const MonthBefore& monthBefore, Completion completion);

  // Requests a save of the current visits; `completion` runs once a state at least this new is written.
  void persist(Completion completion = {});

  // Writes the current visits now and waits for at most min(timeout, 2 s); true only when the write
  // finished in time and succeeded. Refused (false, nothing written) while an unreadable file waits
  // for its reset.
  bool flushSynchronously(double timeoutSeconds);

  // The default writer: the file (0600) in a private folder (0700), or no file for no visits.
  static void writeFile(const std::vector<WebHistoryVisit>& visits, const std::string& path);
  // History.json's bytes: a compact array in insertion order, "/" written "\/".
  static std::string encode(const std::vector<WebHistoryVisit>& visits);
  static bool isRecordableAddress(std::string_view address);
  static std::int64_t visitEstimate(const WebHistoryVisit& visit);
  // The user's calendar, in the default locale and zone: one month back without wrapping.
  static std::optional<double> calendarMonthBefore(double referenceSeconds);

 private:
  explicit WebBrowserHistory(Options options);
  void load(const platform::FileSystem& fileSystem);
  void trimToLimits();
  void requestSave(Completion completion);
  void startNextWrite();
  void finishWrite(std::int64_t revision, std::exception_ptr error);
  void resumeWaiters(std::int64_t revision, std::exception_ptr error);
  std::vector<WebHistoryVisit> snapshot() const;

  struct Waiter {
    std::int64_t revision;
    Completion completion;
  };

  platform::ObservationRegistrar registrar_;
  platform::Observable<std::deque<WebHistoryVisit>> visits_{registrar_, kVisits};
  platform::Observable<std::optional<std::string>> errorMessage_{registrar_, kErrorMessage};
  std::string fileURL_;
  std::int64_t capacity_;
  platform::MainQueue& mainQueue_;
  std::unique_ptr<platform::SerialQueue> ownQueue_;
  platform::BackgroundExecutor* queue_;
  FlushWait flushWait_;
  std::int64_t revision_ = 0;
  std::int64_t estimatedBytes_ = 0;
  bool requiresReset_ = false;
  bool resetInProgress_ = false;
  bool isWriting_ = false;
  // The revision of the newest save waiting to be written; its visits are the current ones.
  std::optional<std::int64_t> pendingRevision_;
  std::vector<Waiter> waiters_;
  Writer writeSnapshot_;
};

}  // namespace wrenloft
