#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "persistence/session_state_capture.h"
#include "platform/core/background_executor.h"
#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"

namespace wrenloft {

// The two recovery files of a window session.
enum class SessionFile { localState, draftState };

// When the parts of one write began and ended, on the writer's monotonic clock.
struct AutosaveWriteTimes {
  platform::Seconds encodingStartedAt = 0;
  platform::Seconds diskStartedAt = 0;
  platform::Seconds diskCompletedAt = 0;

  bool operator==(const AutosaveWriteTimes&) const = default;
};

// Why a write failed: the system's error number for a failed system call (0 otherwise) and the
// whole description.
struct AutosaveFailure {
  int systemError = 0;
  std::string description;

  static AutosaveFailure of(const std::exception& error);
  bool operator==(const AutosaveFailure&) const = default;
};

// Writes one window session's recovery files so that what is on disk only ever moves forward.
//
// Every capture takes a ticket from one counter on the main thread. Background writes run one
// after another on the session's serial write queue; the synchronous writer on the main thread
// takes its ticket from the same counter, and a write whose ticket is older than one already
// written for the session (either file) is dropped. Because a restore prefers the draft file when
// it is at least as new as the local state file, each write also leaves its file's modification
// time on the right side of the other file's, even within one tick of the file system's clock.
// Files are written atomically with mode 0600, so a failed write leaves the previous file whole.
//
// A synchronous write of the local state whose capture differs from the one this writer last put
// in that file only by the document's updatedAt (same path, fields and body digest), while the
// file is still the one written (size and modification time) and nothing was written since,
// touches the file's modification time instead of writing it again: a quit after a large file
// was opened and left unchanged costs no encoding and no full write.
class SessionRecoveryWriter {
 public:
  enum class Outcome { written, superseded };
  using Completion = std::function<void(const AutosaveWriteTimes&)>;
  // Told on the main queue of a write that failed, with what failed.
  using FailureHandler = std::function<void(const AutosaveFailure&)>;

  // `writeQueue` must run jobs in order (a SerialQueue, or a ManualExecutor in tests); `clock`
  // is read on the write queue's thread and must be safe there. All four outlive the writer's
  // queued jobs.
  SessionRecoveryWriter(platform::FileSystem& fileSystem, platform::BackgroundExecutor& writeQueue,
                        platform::MainQueue& mainQueue, const platform::Clock& clock);

  // Numbers a capture; call on the main thread when the capture is taken.
  std::uint64_t takeTicket();

  // Encodes and writes the capture on the write queue. After a write that reached the disk,
  // `completion` runs on the main queue with the times. A failure is logged with
  // `failurePrefix` followed by the error, and `failed` runs on the main queue; a capture
  // overtaken by a newer one is dropped silently.
  void writeInBackground(std::uint64_t ticket, SessionFile file, std::string path, SessionStateCapture capture,
                         std::string failurePrefix, Completion completion, FailureHandler failed = nullptr);

  // Encodes and writes on the calling thread, waiting for a background write in progress.
  // Throws platform::Error or a JSON encoding error on failure.
  Outcome writeNow(std::uint64_t ticket, SessionFile file, const std::string& path, SessionStateCapture capture,
                   AutosaveWriteTimes* times = nullptr);
  // As writeNow, handing the capture's document back to `capture` however the write ends, so a
  // caller can lend it a long text instead of copying it.
  Outcome writeNowKeeping(std::uint64_t ticket, SessionFile file, const std::string& path,
                          SessionStateCapture& capture, AutosaveWriteTimes* times = nullptr);

  // The bytes a capture is written as.
  static std::string encode(SessionFile file, SessionStateCapture capture);
  // The same bytes; the document goes back to `capture` afterwards, even when encoding throws.
  static std::string encodeKeeping(SessionFile file, SessionStateCapture& capture);

 private:
  // What decides whether a local state capture would write the file it last wrote again.
  struct LocalStateKey {
    SessionStateCapture fields;  // without the body, updatedAt cleared
    platform::Sha256Digest body{};

    bool operator==(const LocalStateKey&) const = default;
  };
  struct WrittenLocalState {
    std::string path;
    std::uint64_t ticket = 0;
    LocalStateKey key;
    platform::FileTimeNs modified = 0;
    std::uint64_t size = 0;
  };
  static LocalStateKey localStateKey(SessionStateCapture& capture);

  struct State {
    State(platform::FileSystem& fileSystem, const platform::Clock& clock) : fileSystem(fileSystem), clock(clock) {}
    platform::FileSystem& fileSystem;
    const platform::Clock& clock;
    std::atomic<std::uint64_t> nextTicket{1};
    // The newest ticket handed to the write queue, per file.
    std::array<std::atomic<std::uint64_t>, 2> newestQueued{};
    std::mutex writeMutex;
    std::uint64_t lastWritten = 0;  // guarded by writeMutex
    std::optional<WrittenLocalState> writtenLocal;  // guarded by writeMutex
  };

  // A record encoded around its body: the bytes before and after the body's JSON string, and the
  // body itself, shared with the capture it came from. Without a body, `before` is the record.
  struct EncodedRecord {
    std::string before;
    std::string after;
    std::optional<platform::SharedText> body;
  };
  // The document goes back to `capture` afterwards, even when encoding throws.
  static EncodedRecord encodeAroundBody(SessionFile file, SessionStateCapture& capture);
  // The record's bytes in order, the body escaped a slice at a time.
  static void writeRecord(const EncodedRecord& record, const platform::BytePieceSink& write);

  // Writes unless a newer ticket is already on disk; false when superseded.
  static bool writeOrdered(State& state, std::uint64_t ticket, SessionFile file, const std::string& path,
                           const EncodedRecord& record, std::optional<LocalStateKey> key);
  // Under writeMutex: whether `path` was left unchanged by touching it in place of a write.
  static bool touchIfUnchanged(State& state, std::uint64_t ticket, const std::string& path, const LocalStateKey& key);

  std::shared_ptr<State> state_;
  platform::BackgroundExecutor& writeQueue_;
  platform::MainQueue& mainQueue_;
};

}  // namespace wrenloft
