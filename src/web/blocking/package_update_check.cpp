/*
 * Compares the published release and feed with the generations the store keeps, and stages a new
 * generation only when that pair is neither held nor rejected. A check saves its attempt, fetches
 * the release metadata, takes the archive from a retained generation or downloads it, then fetches
 * the feed, testing each result before going on. A mismatch throws and leaves the saved attempt
 * without a matching success, which shortens the wait before the next automatic check. Other work
 * can change the store during an await, so the revision is compared after each one.
 */
#include <algorithm>
#include <charconv>
#include <chrono>

#include "platform/crypto/sha256.h"
#include "platform/format/json_reader.h"
#include "platform/format/url.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/feed_version.h"
#include "web/blocking/package_store.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

constexpr std::size_t kMaxReleaseMetadataBytes = 1'048'576;
// 24 hours of 3,600 seconds, counted from the last attempt and used when that attempt also
// succeeded.
constexpr auto kIntervalAfterSuccess = std::chrono::seconds(86'400);
// One hour, used when no success is recorded at or after the last attempt.
constexpr auto kIntervalOtherwise = std::chrono::seconds(3'600);

[[noreturn]] void invalid(const char* reason) { throw WebBlockingPackageError::invalid(reason); }

std::vector<long long> feedComponents(const WebBlockingFeedVersion& version) {
  return {version.begin(), version.end()};
}

// The ranges are passed in swapped order, so this asks whether b sorts before a. {1, 10} is newer
// than {1, 9}, {1, 2, 0} is newer than its prefix {1, 2}, and equal lists give false.
bool isNewerList(const std::vector<long long>& a, const std::vector<long long>& b) {
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

// Returns null for an absent member. The pointer leads into `object`, so the parsed document has
// to outlive it.
const nlohmann::json* member(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// Clears the flag on every way out of the check.
struct CheckingFlag {
  bool& flag;
  explicit CheckingFlag(bool& f) : flag(f) { flag = true; }
  ~CheckingFlag() { flag = false; }
};

}  // namespace

// Pieces that are not whole numbers are dropped rather than refused: "1.2b.3" gives {1, 3}, and
// text without any number gives an empty list, which sorts before every other.
std::vector<long long> versionComponents(std::string_view version) {
  std::vector<long long> parts;
  std::size_t start = 0;
  // `start` may equal the size, as after the trailing dot of "1.", where the last piece is empty
  // and skipped. The next start is then past the size and ends the loop.
  while (start <= version.size()) {
    const std::size_t end = std::min(version.find('.', start), version.size());
    std::string_view part = version.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    // std::from_chars takes a minus sign but no plus sign, so one plus is removed first.
    if (part.front() == '+') part.remove_prefix(1);
    long long value = 0;
    const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Demanding that parsing stop exactly at the end rejects "12x". A number too large for long
    // long sets `error` and is dropped as well.
    if (error == std::errc() && rest == part.data() + part.size() && !part.empty() && part != "-") {
      parts.push_back(value);
    }
  }
  return parts;
}

bool isNewerVersion(std::string_view version, std::string_view than) {
  return isNewerList(versionComponents(version), versionComponents(than));
}

// Turns the metadata into a release or throws; there is no partial result. The pointers taken
// below lead into the local `release`, so what is returned is copied out of it.
WebBlockingRelease parseRelease(std::string_view bytes) {
  const nlohmann::json release = platform::parseJson(bytes);
  // The flag must be present and be the boolean false; a missing or null "draft" fails just as
  // true does.
  const auto isFalse = [&](const char* name) {
    const nlohmann::json* value = member(release, name);
    return value && value->is_boolean() && !value->get<bool>();
  };
  if (!release.is_object() || !isFalse("draft") || !isFalse("prerelease")) invalid("release identity");
  const nlohmann::json* tagValue = member(release, "tag_name");
  if (!tagValue || !tagValue->is_string() || !isValidReleaseTag(tagValue->get_ref<const std::string&>())) {
    invalid("release identity");
  }
  const std::string tag = tagValue->get<std::string>();
  const nlohmann::json* assets = member(release, "assets");
  if (!assets || !assets->is_array() ||
      !std::all_of(assets->begin(), assets->end(), [](const nlohmann::json& a) { return a.is_object(); })) {
    invalid("release identity");
  }
  // The tag is part of the file name, so only the asset belonging to this very release can match.
  const std::string name = "uBOLite_" + tag + ".safari.zip";
  const nlohmann::json* asset = nullptr;
  for (const nlohmann::json& candidate : *assets) {
    const nlohmann::json* assetName = member(candidate, "name");
    if (!assetName || !assetName->is_string() || assetName->get_ref<const std::string&>() != name) continue;
    // The scan goes on after a match so that a second asset of the same name is refused instead of
    // one being picked by position.
    if (asset) invalid("release asset identity/size/digest");
    asset = &candidate;
  }
  if (!asset) invalid("release asset identity/size/digest");
  const nlohmann::json* size = member(*asset, "size");
  // An unsigned value beyond the long long range turns negative in the conversion and fails the
  // lower bound, so the cast to uint64_t at the end receives a positive number.
  if (!size || !size->is_number_integer() || size->get<long long>() < 1 ||
      size->get<long long>() > static_cast<long long>(kMaxPackageArchiveBytes)) {
    invalid("release asset identity/size/digest");
  }
  const nlohmann::json* digest = member(*asset, "digest");
  if (!digest || !digest->is_string()) invalid("release asset identity/size/digest");
  const std::string& digestText = digest->get_ref<const std::string&>();
  // "sha256:" has 7 characters, and 32 bytes written in hex take 64 more.
  if (!digestText.starts_with("sha256:") || digestText.size() != 7 + 64 || !isLowercaseHex(digestText.substr(7))) {
    invalid("release asset identity/size/digest");
  }
  const nlohmann::json* url = member(*asset, "browser_download_url");
  if (!url || !url->is_string()) invalid("release asset identity/size/digest");
  const std::string& urlText = url->get_ref<const std::string&>();
  const std::optional<platform::Url> parsed = platform::Url::parse(urlText);
  // Besides the general approval, host and path must be those expected for this tag, so metadata
  // that points to another release's file is refused.
  if (!parsed || !isApprovedUpdateURL(urlText) || parsed->host() != kUpdateReleaseDownloadHost ||
      parsed->path() != releaseDownloadPath(tag)) {
    invalid("release asset identity/size/digest");
  }
  // The digest goes out without its prefix, in the bare hex form that is compared with sha256Hex
  // and packageSHA256.
  return {tag, digestText.substr(7), static_cast<std::uint64_t>(size->get<long long>()), urlText};
}

// Gives the staged generation, or nullopt when a check is already running, the interval has not
// passed, or the published pair is held or rejected. Everything else that goes wrong is thrown.
platform::Task<std::optional<WebBlockingGeneration>> WebBlockingPackageStore::checkForUpdate(platform::Timestamp now,
                                                                                            bool force) {
  ensureCandidate();
  // Applies to forced checks too, since a suspended check still owns the flag.
  if (checking_) co_return std::nullopt;
  const WebBlockingStoreState& times = disk_.snapshot;
  if (!force && times.lastAttempt) {
    // A check that finds nothing to stage saves the same `now` in both fields, so equality has to
    // count as success.
    const bool succeeded = times.lastSuccessfulCheck && *times.lastSuccessfulCheck >= *times.lastAttempt;
    const auto interval = succeeded ? kIntervalAfterSuccess : kIntervalOtherwise;
    // A lastAttempt in the future (the clock was set back) holds automatic checks back until
    // `now` has passed it by the interval.
    if (now - *times.lastAttempt < interval) co_return std::nullopt;
  }
  // Set only after the early returns, so a call turned away above cannot clear the flag of the
  // check that is running.
  CheckingFlag flag(checking_);
  // Saved before anything is fetched, so a failed or cancelled check still counts: after a failure
  // at 12:00 the next automatic one may run from 13:00.
  WebBlockingDiskState attempt = disk_;
  attempt.snapshot.lastAttempt = now;
  saveState(attempt);
  const std::uint64_t startRevision = revision_;
  const auto requireUnchanged = [&] {
    if (revision_ != startRevision) throw WebBlockingPackageError::stale();
  };

  // Each await of a task tests its cancellation as it resumes.
  const std::string releaseAddress = releaseURL();
  const std::string metadata = co_await fetch(releaseAddress, kMaxReleaseMetadataBytes);
  // An activation or rejection during the wait decides before what arrived is looked at.
  requireUnchanged();
  const WebBlockingRelease release = parseRelease(metadata);

  // Copies held in this frame, because they are read again after later awaits.
  std::vector<WebBlockingGeneration> retained;
  for (const auto* pointer : {&disk_.snapshot.current, &disk_.snapshot.previous, &disk_.snapshot.staged}) {
    if (*pointer) retained.push_back(**pointer);
  }
  if (!retained.empty()) {
    const WebBlockingGeneration* newest = &retained.front();
    for (const WebBlockingGeneration& g : retained) {
      if (isNewerVersion(g.version, newest->version)) newest = &g;
    }
    // An equal version passes, since the feed may have changed while the package did not.
    if (isNewerVersion(newest->version, release.version)) invalid("release would downgrade the installed version");
  }
  for (const WebBlockingGeneration& g : retained) {
    if (g.version == release.version && g.packageSHA256 != release.digest) {
      invalid("published version changed its digest");
    }
  }

  // Matched by digest rather than by version, so identical bytes are not downloaded again.
  const auto cached = std::find_if(retained.begin(), retained.end(),
                                   [&](const WebBlockingGeneration& g) { return g.packageSHA256 == release.digest; });
  std::string archive;
  if (cached != retained.end()) {
    archive = readBoundedFile(fileSystem_, files_.generationFolder(cached->id) + "/" + std::string(kPackageFileName),
                              kMaxPackageFileBytes);
  } else {
    archive = co_await fetch(release.url, kMaxPackageFileBytes);
  }
  requireUnchanged();
  // Covers the archive read from disk as well as a downloaded one, so a stored file that has
  // changed is not staged again.
  if (archive.size() != release.size || platform::sha256Hex(archive) != release.digest) {
    invalid("release size or SHA256 mismatch");
  }

  const std::string feedAddress = feedURL();
  const std::string feed = co_await fetch(feedAddress, kMaxFeedFileBytes);
  requireUnchanged();
  validateFeed(feed);
  const std::string feedDigest = platform::sha256Hex(feed);
  const std::vector<long long> newFeedVersion = feedComponents(feedVersion(feed));
  for (const WebBlockingGeneration& g : retained) {
    const std::string held = readBoundedFile(
        fileSystem_, files_.generationFolder(g.id) + "/" + std::string(kFeedFileName), kMaxFeedFileBytes);
    // The held feed is hashed again first because its version decides whether the new feed is
    // accepted.
    if (platform::sha256Hex(held) != g.feedSHA256) invalid("cached feed digest changed");
    const std::vector<long long> heldVersion = feedComponents(feedVersion(held));
    if (isNewerList(heldVersion, newFeedVersion)) invalid("feed would downgrade a retained generation");
    // One feed version stands for one exact text; the same version with other bytes is refused.
    if (heldVersion == newFeedVersion && g.feedSHA256 != feedDigest) {
      invalid("published feed version changed its digest");
    }
  }

  const std::string identity = candidateIdentity(release.version, release.digest, feedDigest);
  const bool refused = std::find(disk_.rejected.begin(), disk_.rejected.end(), identity) != disk_.rejected.end();
  // Both digests must match within one generation. A known package with a new feed is still
  // something to stage.
  const bool held = std::any_of(retained.begin(), retained.end(), [&](const WebBlockingGeneration& g) {
    return g.packageSHA256 == release.digest && g.feedSHA256 == feedDigest;
  });
  // Nothing is staged, but the check did succeed; recording that makes the next automatic check
  // wait a day instead of an hour.
  if (refused || held) {
    WebBlockingDiskState next = disk_;
    next.snapshot.lastSuccessfulCheck = now;
    saveState(next);
    co_return std::nullopt;
  }

  // No await lies between the last revision comparison and this call, so no suspension of this
  // check can let the store change in between.
  WebBlockingGeneration generation =
      stageGeneration(archive, feed, release.version, release.digest, release.url, feedURL());
  co_return adoptStaged(generation, now);
}

}  // namespace wrenloft
