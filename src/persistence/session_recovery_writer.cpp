#include "persistence/session_recovery_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <exception>
#include <utility>

#include "model/wrenloft_json.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

constexpr platform::AtomicWriteOptions kPrivateFile{.mode = 0600};

std::size_t slot(SessionFile file) { return file == SessionFile::localState ? 0 : 1; }

std::string siblingPath(SessionFile file, const std::string& path) {
  const std::string_view name = file == SessionFile::localState ? kDraftStateFileName : kLocalStateFileName;
  return platform::appendingPathComponent(platform::deletingLastPathComponent(path), name);
}

// Sets the file's modification time, leaving its access time.
bool setModificationTime(const std::string& path, timespec modified) {
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = modified;
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool setModificationTime(const std::string& path, platform::FileTimeNs time) {
  return setModificationTime(path, timespec{time / 1'000'000'000, time % 1'000'000'000});
}

// A restore takes the draft file when its modification time is at or after the local state
// file's. The file system's clock ticks coarsely (often in milliseconds), so two writes in one
// tick look simultaneous; after writing, the file just written is moved to the right side of
// its sibling: a local state file strictly after the draft, a draft at least at the local
// state's time. Best effort: the content is already safe, only the tie-break is at stake.
void keepRestoreOrder(platform::FileSystem& fileSystem, SessionFile file, const std::string& path) {
  try {
    const std::string sibling = siblingPath(file, path);
    if (fileSystem.kind(sibling) != platform::FileKind::regular) return;
    const platform::FileTimeNs written = fileSystem.modificationTime(path);
    const platform::FileTimeNs other = fileSystem.modificationTime(sibling);
    if (file == SessionFile::localState && written <= other) {
      setModificationTime(path, other + 1);
    } else if (file == SessionFile::draftState && written < other) {
      setModificationTime(path, other);
    }
  } catch (const platform::Error&) {
    // Without the times the restore falls back to the plain rule; nothing was lost.
  }
}

}  // namespace

AutosaveFailure AutosaveFailure::of(const std::exception& error) {
  const auto* failure = dynamic_cast<const platform::Error*>(&error);
  if (failure == nullptr) return {0, error.what()};
  const bool system = failure->domain() == platform::ErrorDomain::posix;
  return {system ? static_cast<int>(failure->code()) : 0, failure->description()};
}

SessionRecoveryWriter::SessionRecoveryWriter(platform::FileSystem& fileSystem, platform::BackgroundExecutor& writeQueue,
                                             platform::MainQueue& mainQueue, const platform::Clock& clock)
    : state_(std::make_shared<State>(fileSystem, clock)), writeQueue_(writeQueue), mainQueue_(mainQueue) {}

std::uint64_t SessionRecoveryWriter::takeTicket() { return state_->nextTicket.fetch_add(1); }

namespace {

std::string encodeRecord(SessionFile file, SessionStateCapture capture) {
  if (file == SessionFile::localState) return encodeWrenloftJSON(localStateFile(std::move(capture)));
  return encodeWrenloftJSON(draftStateFile(std::move(capture)));
}

// Stands in for the body while the rest of the record is encoded; a capture that holds it
// elsewhere is encoded the general way.
constexpr std::u16string_view kBodyStandIn = u"\uE000\uE001\uE002body\uE002\uE001\uE000";

// Takes the body out of a capture, without copying it, for as long as it lives, and puts it back
// as it was however the scope ends.
class BodySetAside {
 public:
  explicit BodySetAside(SessionStateCapture& capture)
      : capture_(capture), owned_(std::move(capture.document.body)), shared_(std::move(capture.sharedBody)) {
    capture.document.body = {};
    capture.sharedBody.reset();
  }
  BodySetAside(const BodySetAside&) = delete;
  BodySetAside& operator=(const BodySetAside&) = delete;
  ~BodySetAside() {
    capture_.document.body = std::move(owned_);
    capture_.sharedBody = std::move(shared_);
  }
  const std::u16string& body() const { return shared_ ? shared_->str() : owned_.str(); }

 private:
  SessionStateCapture& capture_;
  platform::SharedText owned_;
  std::optional<platform::SharedText> shared_;
};

}  // namespace

std::string SessionRecoveryWriter::encode(SessionFile file, SessionStateCapture capture) {
  return encodeKeeping(file, capture);
}

SessionRecoveryWriter::EncodedRecord SessionRecoveryWriter::encodeAroundBody(SessionFile file,
                                                                             SessionStateCapture& capture) {
  // The record is encoded with a short stand-in for the body, whose place is then filled with
  // the body written straight from UTF-16: no UTF-8 copy of a long text, no JSON value holding it.
  std::string record;
  {
    BodySetAside aside(capture);
    capture.document.body = platform::SharedText(std::u16string(kBodyStandIn));
    record = encodeRecord(file, capture);
  }
  std::string standIn;
  platform::appendJsonString(standIn, kBodyStandIn, makeWrenloftJSONEncoder().options());
  const std::size_t at = record.find(standIn);
  if (at == std::string::npos || record.find(standIn, at + 1) != std::string::npos) {
    return EncodedRecord{encodeRecord(file, capture), {}, std::nullopt};
  }
  platform::SharedText body = capture.sharedBody ? *capture.sharedBody : capture.document.body;
  return EncodedRecord{record.substr(0, at), record.substr(at + standIn.size()), std::move(body)};
}

void SessionRecoveryWriter::writeRecord(const EncodedRecord& record, const platform::BytePieceSink& write) {
  write(record.before);
  if (record.body) platform::writeJsonStringInPieces(*record.body, makeWrenloftJSONEncoder().options(), write);
  write(record.after);
}

std::string SessionRecoveryWriter::encodeKeeping(SessionFile file, SessionStateCapture& capture) {
  const EncodedRecord record = encodeAroundBody(file, capture);
  if (!record.body) return record.before;
  std::string bytes;
  bytes.reserve(record.before.size() + platform::jsonStringLength(*record.body, makeWrenloftJSONEncoder().options()) +
                record.after.size());
  writeRecord(record, [&bytes](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

SessionRecoveryWriter::LocalStateKey SessionRecoveryWriter::localStateKey(SessionStateCapture& capture) {
  LocalStateKey key;
  {
    BodySetAside aside(capture);
    key.fields = capture;
  }
  key.fields.document.updatedAt = {};
  const std::u16string& text = capture.body();
  key.body = platform::sha256(
      std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)));
  return key;
}

namespace {

// The file's size and modification time, or nothing when it cannot be read.
std::optional<std::pair<std::uint64_t, platform::FileTimeNs>> fileStamp(platform::FileSystem& fileSystem,
                                                                         const std::string& path) {
  try {
    if (fileSystem.kind(path) != platform::FileKind::regular) return std::nullopt;
    return std::pair{fileSystem.fileSize(path), fileSystem.modificationTime(path)};
  } catch (const platform::Error&) {
    return std::nullopt;
  }
}

bool touch(const std::string& path) { return setModificationTime(path, timespec{0, UTIME_NOW}); }

}  // namespace

bool SessionRecoveryWriter::writeOrdered(State& state, std::uint64_t ticket, SessionFile file,
                                         const std::string& path, const EncodedRecord& record,
                                         std::optional<LocalStateKey> key) {
  std::lock_guard lock(state.writeMutex);
  if (ticket < state.lastWritten) return false;
  if (file == SessionFile::localState) state.writtenLocal.reset();
  // The body is escaped into the file a slice at a time: a long manuscript's record is never
  // whole in memory beside the text it was made from.
  state.fileSystem.writeAtomicallyInPieces(
      path, [&record](const platform::BytePieceSink& write) { writeRecord(record, write); }, kPrivateFile);
  state.lastWritten = ticket;
  keepRestoreOrder(state.fileSystem, file, path);
  if (key) {
    if (const auto stamp = fileStamp(state.fileSystem, path)) {
      state.writtenLocal = WrittenLocalState{path, ticket, std::move(*key), stamp->second, stamp->first};
    }
  }
  return true;
}

bool SessionRecoveryWriter::touchIfUnchanged(State& state, std::uint64_t ticket, const std::string& path,
                                             const LocalStateKey& key) {
  auto& written = state.writtenLocal;
  if (!written || written->ticket != state.lastWritten || written->path != path || !(written->key == key)) {
    return false;
  }
  const auto before = fileStamp(state.fileSystem, path);
  if (!before || before->first != written->size || before->second != written->modified) return false;
  if (!touch(path)) return false;
  const auto after = fileStamp(state.fileSystem, path);
  if (!after || after->first != written->size) {
    written.reset();
    return false;
  }
  state.lastWritten = ticket;
  written->ticket = ticket;
  written->modified = after->second;
  keepRestoreOrder(state.fileSystem, SessionFile::localState, path);
  if (const auto kept = fileStamp(state.fileSystem, path)) written->modified = kept->second;
  return true;
}

void SessionRecoveryWriter::writeInBackground(std::uint64_t ticket, SessionFile file, std::string path,
                                              SessionStateCapture capture, std::string failurePrefix,
                                              Completion completion, FailureHandler failed) {
  auto& newest = state_->newestQueued[slot(file)];
  if (newest.load() < ticket) newest.store(ticket);
  auto job = [state = state_, &mainQueue = mainQueue_, ticket, file, path = std::move(path),
              capture = std::make_shared<SessionStateCapture>(std::move(capture)),
              failurePrefix = std::move(failurePrefix), completion = std::move(completion),
              failed = std::move(failed)]() mutable {
    // A newer capture of the same file waits behind this one; encoding this one would be wasted.
    if (ticket < state->newestQueued[slot(file)].load()) return;
    try {
      AutosaveWriteTimes times;
      times.encodingStartedAt = state->clock.now();
      std::optional<LocalStateKey> key;
      if (file == SessionFile::localState) key = localStateKey(*capture);
      const EncodedRecord record = encodeAroundBody(file, *capture);
      capture.reset();
      times.diskStartedAt = state->clock.now();
      if (!writeOrdered(*state, ticket, file, path, record, std::move(key))) return;
      times.diskCompletedAt = state->clock.now();
      if (completion) mainQueue.post([completion = std::move(completion), times] { completion(times); });
    } catch (const std::exception& error) {
      platform::log::failure(failurePrefix, error);
      if (failed) mainQueue.post([failed = std::move(failed), failure = AutosaveFailure::of(error)] { failed(failure); });
    }
  };
  writeQueue_.execute(std::move(job));
}

SessionRecoveryWriter::Outcome SessionRecoveryWriter::writeNow(std::uint64_t ticket, SessionFile file,
                                                               const std::string& path, SessionStateCapture capture,
                                                               AutosaveWriteTimes* times) {
  return writeNowKeeping(ticket, file, path, capture, times);
}

SessionRecoveryWriter::Outcome SessionRecoveryWriter::writeNowKeeping(std::uint64_t ticket, SessionFile file,
                                                                      const std::string& path,
                                                                      SessionStateCapture& capture,
                                                                      AutosaveWriteTimes* times) {
  AutosaveWriteTimes measured;
  measured.encodingStartedAt = state_->clock.now();
  std::optional<LocalStateKey> key;
  if (file == SessionFile::localState) {
    key = localStateKey(capture);
    std::lock_guard lock(state_->writeMutex);
    if (ticket < state_->lastWritten) return Outcome::superseded;
    if (touchIfUnchanged(*state_, ticket, path, *key)) {
      measured.diskStartedAt = measured.diskCompletedAt = state_->clock.now();
      if (times) *times = measured;
      return Outcome::written;
    }
  }
  const EncodedRecord record = encodeAroundBody(file, capture);
  measured.diskStartedAt = state_->clock.now();
  if (!writeOrdered(*state_, ticket, file, path, record, std::move(key))) return Outcome::superseded;
  measured.diskCompletedAt = state_->clock.now();
  if (times) *times = measured;
  return Outcome::written;
}

}  // namespace wrenloft
