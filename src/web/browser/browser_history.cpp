/*
 * Keeps the list of visited addresses in memory, oldest record first, and saves it as a JSON
 * array. Each change raises a revision number and asks for a save; one ordinary write is in flight
 * at a time, and changes made meanwhile are merged into the next one. Writers run on a queue with
 * a copy of the list and report back through the main queue, so the members are touched only on
 * the owner's side. A file that cannot be read puts the store into a state where visits are not
 * recorded until the whole history is cleared and that clearing is saved.
 */
#include "web/browser/browser_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <utility>

#include <unicode/calendar.h>

#include <nlohmann/json.hpp>

#include "platform/core/main_queue.h"
#include "platform/core/worker_pool.h"
#include "platform/format/json_writer.h"
#include "platform/format/timestamp.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

// Both tables are indexed by the enumerator's numeric value, so their order must follow
// WebHistoryPeriod.
constexpr std::string_view kPeriodRaw[] = {"hour", "day", "month", "all"};
constexpr std::string_view kPeriodTitle[] = {"Past hour", "Past day", "Past month", "All time"};

// Thrown by a load that must leave the store waiting for a reset; the text is never shown.
struct LoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// All or nothing: one element of the wrong shape rejects the whole document. Addresses that are
// merely not recordable are left for load to drop one by one.
std::deque<WebHistoryVisit> decodeVisits(const std::string& bytes) {
  const nlohmann::json document = nlohmann::json::parse(bytes);  // throws on malformed JSON
  if (!document.is_array()) throw LoadFailure("History.json is not an array");
  std::deque<WebHistoryVisit> visits;
  for (const nlohmann::json& element : document) {
    if (!element.is_object()) throw LoadFailure("a visit is not an object");
    const auto address = element.find("address");
    const auto visitedAt = element.find("visitedAt");
    if (address == element.end() || !address->is_string()) throw LoadFailure("a visit has no address");
    if (visitedAt == element.end() || !visitedAt->is_number()) throw LoadFailure("a visit has no time");
    visits.push_back({address->get<std::string>(), visitedAt->get<double>()});
  }
  return visits;
}

}  // namespace

std::string_view toRaw(WebHistoryPeriod period) { return kPeriodRaw[static_cast<int>(period)]; }

std::optional<WebHistoryPeriod> webHistoryPeriodFromRaw(std::string_view raw) {
  for (WebHistoryPeriod period : kAllWebHistoryPeriods) {
    if (toRaw(period) == raw) return period;
  }
  return std::nullopt;
}

std::string_view title(WebHistoryPeriod period) { return kPeriodTitle[static_cast<int>(period)]; }

std::shared_ptr<WebBrowserHistory> WebBrowserHistory::create(Options options) {
  // Taken out before the options are moved from. The file system is used only during load, so the
  // local one may end with this function.
  const platform::FileSystem* fileSystem = options.fileSystem;
  std::shared_ptr<WebBrowserHistory> history(new WebBrowserHistory(std::move(options)));
  platform::LocalFileSystem local;
  history->load(fileSystem != nullptr ? *fileSystem : local);
  return history;
}

// A capacity below 1 becomes 1, so the newest visit can be kept. The main queue must not be null
// and, like a queue passed in, has to outlive the history.
WebBrowserHistory::WebBrowserHistory(Options options)
    : fileURL_(std::move(options.fileURL)),
      capacity_(std::max<std::int64_t>(options.capacity, 1)),
      mainQueue_(*options.mainQueue),
      queue_(options.queue),
      flushWait_(std::move(options.flushWait)),
      writeSnapshot_(options.writer ? std::move(options.writer) : Writer(&WebBrowserHistory::writeFile)) {
  // A queue passed in must run its tasks one by one in order, as the own one does:
  // flushSynchronously relies on its write coming after those already queued.
  if (queue_ == nullptr) {
    ownQueue_ = std::make_unique<platform::SerialQueue>("wl-browser-history");
    queue_ = ownQueue_.get();
  }
  if (!flushWait_) {
    flushWait_ = [](std::counting_semaphore<>& done, double seconds) {
      return done.try_acquire_for(std::chrono::duration<double>(seconds));
    };
  }
}

// The own queue finishes its queued writes before it is joined, so a visit is never half written.
WebBrowserHistory::~WebBrowserHistory() = default;

bool WebBrowserHistory::isRecordableAddress(std::string_view address) {
  // The length is tested first, so overlong text is never normalized.
  return address.size() <= kMaximumAddressBytes && normalizedWebsiteAddress(address).has_value();
}

// A rough memory cost, not the size in the file: an address of 100 bytes counts as 2 * 100 + 128 =
// 328.
std::int64_t WebBrowserHistory::visitEstimate(const WebHistoryVisit& visit) {
  return 2 * static_cast<std::int64_t>(visit.address.size()) + 128;
}

void WebBrowserHistory::load(const platform::FileSystem& fileSystem) {
  try {
    // No file is the normal first start: the list stays empty and recording works at once.
    if (fileSystem.probe(fileURL_) == platform::FileKind::none) return;
    const platform::RegularFileRead read = fileSystem.readRegularFile(fileURL_, kMaximumFileBytes);
    if (read.outcome != platform::RegularFileRead::Outcome::read) throw LoadFailure("History.json cannot be read");
    std::deque<WebHistoryVisit> decoded = decodeVisits(read.bytes);
    std::deque<WebHistoryVisit> kept;
    for (WebHistoryVisit& visit : decoded) {
      // Entries that record would refuse are dropped here singly. Nothing is saved after loading,
      // so the file keeps them until the next write.
      if (std::isfinite(visit.visitedAt) && isRecordableAddress(visit.address)) kept.push_back(std::move(visit));
    }
    while (static_cast<std::int64_t>(kept.size()) > capacity_) kept.pop_front();
    estimatedBytes_ = 0;
    for (const WebHistoryVisit& visit : kept) estimatedBytes_ += visitEstimate(visit);
    visits_.set(std::move(kept));
    trimToLimits();
  } catch (const std::exception&) {
    visits_.set({});
    estimatedBytes_ = 0;
    // Makes record ignore visits, and lets clear accept only the period "all".
    requiresReset_ = true;
    errorMessage_.set(std::string(kUnreadableMessage));
  }
}

// Drops from the front until both limits hold. estimatedBytes_ must equal the sum of the estimates
// of the listed visits, so each removal subtracts its share before the visit is popped.
void WebBrowserHistory::trimToLimits() {
  while (!visits_.peek().empty() && (static_cast<std::int64_t>(visits_.peek().size()) > capacity_ ||
                                     estimatedBytes_ > kMaximumEstimatedBytes)) {
    visits_.mutate([&](std::deque<WebHistoryVisit>& visits) {
      estimatedBytes_ -= visitEstimate(visits.front());
      visits.pop_front();
    });
  }
}

void WebBrowserHistory::record(std::string_view address, double visitedAt) {
  if (requiresReset_) return;
  if (!isRecordableAddress(address) || !std::isfinite(visitedAt)) return;
  WebHistoryVisit visit{std::string(address), visitedAt};
  // The estimate has to be taken before the next line moves the address away.
  estimatedBytes_ += visitEstimate(visit);
  visits_.mutate([&](std::deque<WebHistoryVisit>& visits) { visits.push_back(std::move(visit)); });
  trimToLimits();
  requestSave({});
}

void WebBrowserHistory::persist(Completion completion) { requestSave(std::move(completion)); }

// A newer request replaces the pending one. If revision 5 is being written while 6 and 7 are
// requested, only 7 stays pending; its write then answers the waiters of both 6 and 7.
void WebBrowserHistory::requestSave(Completion completion) {
  ++revision_;
  if (completion) waiters_.push_back({revision_, std::move(completion)});
  pendingRevision_ = revision_;
  startNextWrite();
}

std::vector<WebHistoryVisit> WebBrowserHistory::snapshot() const {
  return std::vector<WebHistoryVisit>(visits_.peek().begin(), visits_.peek().end());
}

void WebBrowserHistory::startNextWrite() {
  if (isWriting_ || !pendingRevision_) return;
  const std::int64_t revision = *std::exchange(pendingRevision_, std::nullopt);
  isWriting_ = true;
  std::weak_ptr<WebBrowserHistory> weak = weak_from_this();
  // The snapshot is taken when the write starts, so it holds the changes merged so far. The task
  // works on copies and a weak pointer, so it neither reads members from the queue nor keeps the
  // history alive.
  queue_->execute([weak, revision, visits = snapshot(), path = fileURL_, writer = writeSnapshot_,
                   &mainQueue = mainQueue_] {
    std::exception_ptr error;
    try {
      writer(visits, path);
    } catch (...) {
      error = std::current_exception();
    }
    mainQueue.post([weak, revision, error] {
      if (auto history = weak.lock()) history->finishWrite(revision, error);
    });
  });
}

void WebBrowserHistory::finishWrite(std::int64_t revision, std::exception_ptr error) {
  isWriting_ = false;
  // The outcome of an older revision says nothing about the current list, so only the newest one
  // may set or clear the message.
  if (revision == revision_) {
    errorMessage_.set(error ? std::optional<std::string>(kSaveFailedMessage) : std::nullopt);
  }
  resumeWaiters(revision, error);
  // Comes after the completions, which may themselves have asked for a save; if that already
  // started a write, this call returns at once.
  startNextWrite();
}

void WebBrowserHistory::resumeWaiters(std::int64_t revision, std::exception_ptr error) {
  std::vector<Waiter> answered;
  std::vector<Waiter> kept;
  for (Waiter& waiter : waiters_) (waiter.revision <= revision ? answered : kept).push_back(std::move(waiter));
  // The remaining waiters are stored before any completion runs, because a completion may call
  // back and add a waiter to the list.
  waiters_ = std::move(kept);
  for (Waiter& waiter : answered) waiter.completion(error);
}

// Removes the recent visits and keeps the older ones. With now = 10,000 and the period "hour" the
// cutoff is 6,400: a visit at 6,400 goes, one at 6,399 stays.
void WebBrowserHistory::clear(WebHistoryPeriod period, double now, const MonthBefore& monthBefore,
                              Completion completion) {
  if (requiresReset_ && period != WebHistoryPeriod::all) {
    if (completion) {
      completion(std::make_exception_ptr(WebBrowserHistoryError(1, kResetRequiredDescription)));
    }
    return;
  }
  std::optional<double> cutoff;
  switch (period) {
    case WebHistoryPeriod::hour: cutoff = now - 3'600; break;
    case WebHistoryPeriod::day: cutoff = now - 86'400; break;
    case WebHistoryPeriod::month: cutoff = monthBefore ? monthBefore(now) : calendarMonthBefore(now); break;
    case WebHistoryPeriod::all: break;
  }
  visits_.mutate([&](std::deque<WebHistoryVisit>& visits) {
    if (!cutoff) {
      visits.clear();
      return;
    }
    std::erase_if(visits, [&](const WebHistoryVisit& visit) { return visit.visitedAt >= *cutoff; });
  });
  // Counted afresh, since the removals above did not adjust the sum.
  estimatedBytes_ = 0;
  for (const WebHistoryVisit& visit : visits_.peek()) estimatedBytes_ += visitEstimate(visit);
  // Lets flushSynchronously write while a reset is still waiting to be saved; otherwise it refuses
  // in that state.
  resetInProgress_ = period == WebHistoryPeriod::all && requiresReset_;
  std::weak_ptr<WebBrowserHistory> weak = weak_from_this();
  requestSave([weak, completion = std::move(completion)](std::exception_ptr error) {
    if (auto history = weak.lock()) {
      // The reset counts as done only once the write succeeded; after a failure recording stays
      // off and "all" can be cleared again. The flags change before the caller's completion, which
      // therefore sees the new state.
      if (!error) history->requiresReset_ = false;
      history->resetInProgress_ = false;
    }
    if (completion) completion(error);
  });
}

// Writes the current list and blocks the caller until that is done or the time is up. The result
// comes through a semaphore rather than the main queue, because a blocked main thread could not
// run a posted answer. A zero, negative or non-finite time-out returns false without writing.
bool WebBrowserHistory::flushSynchronously(double timeoutSeconds) {
  if (requiresReset_ && !resetInProgress_) return false;
  if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) return false;
  const std::int64_t revision = ++revision_;
  // The pending save is dropped because the snapshot below already contains its changes; its
  // waiters are answered by this flush when it completes.
  pendingRevision_.reset();

  struct Result {
    std::mutex lock;
    std::optional<std::exception_ptr> value;  // set once the write ran; null inside means success
    std::counting_semaphore<> done{0};
  };
  // Shared with the task, which may finish after this function has given up waiting.
  auto result = std::make_shared<Result>();
  queue_->execute([result, visits = snapshot(), path = fileURL_, writer = writeSnapshot_] {
    std::exception_ptr error;
    try {
      writer(visits, path);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard guard(result->lock);
      result->value = error;
    }
    result->done.release();
  });
  // The wait is capped at kMaximumFlushWait. Running out of time does not cancel the queued write;
  // it only leaves its outcome unknown, hence false.
  if (!flushWait_(result->done, std::min(timeoutSeconds, kMaximumFlushWait))) return false;
  std::optional<std::exception_ptr> value;
  {
    std::lock_guard guard(result->lock);
    value = result->value;
  }
  if (!value) return false;
  errorMessage_.set(*value ? std::optional<std::string>(kSaveFailedMessage) : std::nullopt);
  // Answers the waiters of earlier revisions too. If an older write reports later, its revision is
  // below revision_, so it leaves the message set here alone.
  resumeWaiters(revision, *value);
  return !*value;
}

// The ordered JSON type with sorting off keeps "address" before "visitedAt", the two keys
// decodeVisits looks for.
std::string WebBrowserHistory::encode(const std::vector<WebHistoryVisit>& visits) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const WebHistoryVisit& visit : visits) {
    nlohmann::ordered_json element;
    element["address"] = visit.address;
    element["visitedAt"] = visit.visitedAt;
    array.push_back(std::move(element));
  }
  return platform::JsonWriter({.pretty = false, .sortKeys = false, .escapeSlashes = true}).write(array);
}

// The default writer, run on the queue and free of members. Exceptions leave it on purpose: the
// calling task catches them and reports a failed save.
void WebBrowserHistory::writeFile(const std::vector<WebHistoryVisit>& visits, const std::string& path) {
  platform::LocalFileSystem fileSystem;
  // An empty history is stored as no file at all, which load reads as an empty list.
  if (visits.empty()) {
    if (fileSystem.probe(path) != platform::FileKind::none) fileSystem.remove(path);
    return;
  }
  fileSystem.createPrivateDirectory(platform::deletingLastPathComponent(path));
  // Mode 0600 lets only the file's owner read and write it.
  fileSystem.writeAtomically(path, encode(visits), {.mode = 0600});
}

// Steps back one calendar month in ICU's default time zone, not a fixed number of days. ICU pins
// the day when the earlier month is shorter, so 31 March becomes the last day of February.
std::optional<double> WebBrowserHistory::calendarMonthBefore(double referenceSeconds) {
  if (!std::isfinite(referenceSeconds)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
  if (U_FAILURE(status)) return std::nullopt;
  // ICU counts milliseconds from the Unix epoch, so the reference-date seconds are shifted and
  // scaled here and converted back at the end.
  calendar->setTime((referenceSeconds + platform::kReferenceDateUnixSeconds) * 1000.0, status);
  calendar->add(UCAL_MONTH, -1, status);
  const UDate moment = calendar->getTime(status);
  // One check is enough for the three calls, since ICU functions do nothing when given a status
  // that already failed.
  if (U_FAILURE(status)) return std::nullopt;
  return moment / 1000.0 - platform::kReferenceDateUnixSeconds;
}

}  // namespace wrenloft
