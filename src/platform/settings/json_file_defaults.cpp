/*
 * Loads a JSON object file into the in-memory store once, from the constructor, and writes the
 * whole store back after changes. A change raises a counter and restarts a delayed flush; the
 * flush compares the counter with the last saved one, takes a snapshot and writes it with the
 * state lock released. When the file can be neither read nor moved aside, persisting_ turns false
 * for good and later flushes return early.
 */
#include "platform/settings/json_file_defaults.h"

#include <cerrno>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/format/json_reader.h"
#include "platform/fs/damaged_files.h"
#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

constexpr const char* kLoadFailed = "Wrenloft defaults load failed: ";
constexpr const char* kSaveFailed = "Wrenloft defaults save failed: ";

}  // namespace

JsonFileDefaults::JsonFileDefaults(std::string path, MainQueue& queue, FileSystem& fileSystem,
                                   std::shared_ptr<const WallClock> wallClock)
    : path_(std::move(path)),
      queue_(queue),
      fileSystem_(fileSystem),
      wallClock_(wallClock ? std::move(wallClock) : std::make_shared<SystemWallClock>()),
      self_(std::make_shared<JsonFileDefaults*>(this)) {
  load();
}

JsonFileDefaults::~JsonFileDefaults() {
  // The token goes first, so a delayed flush that starts from here on finds its weak pointer
  // expired; the last save is the direct call below.
  self_.reset();
  {
    std::lock_guard lock(stateMutex_);
    if (pendingFlush_) pendingFlush_->cancel();
  }
  flush();
}

bool JsonFileDefaults::isPersisting() const {
  std::lock_guard lock(stateMutex_);
  return persisting_;
}

void JsonFileDefaults::load() {
  std::string contents;
  try {
    contents = fileSystem_.read(path_, kMaximumFileBytes);
  } catch (const Error& error) {
    // A missing file is the normal first run: the store stays empty and persisting_ stays true, so
    // the first flush creates the file.
    if (error.domain() == ErrorDomain::posix && error.code() == ENOENT) return;
    if (error.domain() == ErrorDomain::posix && error.code() == EFBIG) {
      keepDamagedFileAside("the file is too large");
      return;
    }
    // The file may be perfectly good; writing now would replace it with what little we have.
    persisting_ = false;
    log::failure(kLoadFailed, error);
    return;
  }

  nlohmann::json parsed;
  try {
    parsed = parseJson(contents);
  } catch (const JsonDecodeError& error) {
    // The reason gives a byte offset only: the file's own bytes never reach the log.
    keepDamagedFileAside(error.description());
    return;
  }
  if (!parsed.is_object()) {
    keepDamagedFileAside("the file does not hold a JSON object");
    return;
  }
  // Leaves both change counters at 0, so merely loading never causes a write.
  replaceAll(std::move(parsed));
}

void JsonFileDefaults::keepDamagedFileAside(const std::string& reason) {
  std::string target;
  try {
    target = platform::keepDamagedFileAside(fileSystem_, path_, wallClock_->now());
  } catch (const Error& error) {
    persisting_ = false;
    log::failure(kLoadFailed, "damaged file could not be moved aside (" + reason + "): " + error.description());
    return;
  }
  damagedFileCopy_ = target;
  log::failure(kLoadFailed, "damaged file kept as " + lastPathComponent(target) + " (" + reason + ")");
}

void JsonFileDefaults::didChange() {
  std::weak_ptr<JsonFileDefaults*> weakSelf = self_;
  std::lock_guard lock(stateMutex_);
  ++changeCount_;
  // Restarting the delay turns a burst into one write: changes at 0, 0.3 and 0.6 s are written
  // together at about 1.1 s.
  if (pendingFlush_) pendingFlush_->cancel();
  pendingFlush_ = queue_.postAfter(kFlushDelay, [weakSelf] {
    if (auto self = weakSelf.lock()) (*self)->flush();
  });
}

void JsonFileDefaults::flush() {
  std::uint64_t changeCount;
  {
    std::lock_guard lock(stateMutex_);
    if (pendingFlush_) pendingFlush_->cancel();
    pendingFlush_.reset();
    if (!persisting_ || changeCount_ == savedChangeCount_) return;
    // Taken before the snapshot. A change that slips in between may be written twice, but it is
    // never counted as saved while absent from the text.
    changeCount = changeCount_;
  }
  nlohmann::json values = snapshot();
  // Invalid UTF-8 in a string becomes the replacement character; the default handler would throw,
  // and not an Error that the catch below takes.
  std::string text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  try {
    if (std::string folder = deletingLastPathComponent(path_); !folder.empty()) {
      fileSystem_.createPrivateDirectory(folder);
    }
    fileSystem_.writeAtomically(path_, text, {.mode = 0600});
  } catch (const Error& error) {
    // Still dirty: the next write or the flush at quit tries again.
    log::failure(kSaveFailed, error);
    return;
  }
  std::lock_guard lock(stateMutex_);
  if (changeCount > savedChangeCount_) savedChangeCount_ = changeCount;
}

}  // namespace wrenloft::platform
