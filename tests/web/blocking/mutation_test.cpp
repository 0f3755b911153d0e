// Fixed-seed mutations of a valid package and a valid feed: every result must be a value or one
// of the validators' own errors, never a crash, another exception or an unbounded allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/format/json_error.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/feed_version.h"
#include "web/blocking/package_fixture.h"

namespace wrenloft {
namespace {

// With a fixed seed, a rerun of the same build makes the same mutations, so the iteration number
// in a failure label is enough to find the input again.
constexpr std::uint64_t kSeed = 0x5EED'2025'1216ULL;
constexpr int kArchiveMutations = 70'000;
constexpr int kFeedMutations = 30'000;

// Where the header fields of an archive lie, so mutations can aim at them.
std::vector<std::size_t> headerFieldOffsets(const std::string& archive) {
  // ZIP stores numbers with the low byte first, so bytes 34 12 in hex read as 0x1234. The cast to
  // unsigned char keeps bytes of 0x80 and above from being sign-extended.
  auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(archive[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(archive[at + 1])) << 8;
  };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  std::vector<std::size_t> offsets;
  // The end record is 22 bytes when the archive has no trailing comment. This arithmetic relies on
  // that, so a test package with a comment would give wrong offsets.
  const std::size_t end = archive.size() - 22;
  for (std::size_t field : {4, 6, 8, 10, 12, 16, 20}) offsets.push_back(end + field);
  // Offset 16 of the end record holds where the central directory starts. The walk runs from there
  // and stops at the end record.
  std::size_t g = u32(end + 16);
  while (g < end) {
    for (std::size_t field : {8, 10, 20, 24, 28, 30, 32, 34, 40, 41, 42}) offsets.push_back(g + field);
    // Offset 42 of a central entry gives the position of the matching local header, so fields of
    // both copies become targets.
    const std::size_t local = u32(g + 42);
    for (std::size_t field : {6, 8, 14, 18, 22, 26, 28}) offsets.push_back(local + field);
    // An entry has 46 fixed bytes plus its name, extra field and comment. For "manifest.json" with
    // no extra or comment the step is 46 + 13 = 59 bytes.
    g += 46 + u16(g + 28) + u16(g + 30) + u16(g + 32);
  }
  return offsets;
}

struct Outcomes {
  std::map<std::string, int> counts;  // by result: "value" or the error's kind and reason
  std::uint64_t largestFileMap = 0;
};

// Runs one validation and files its outcome; anything but a value or an expected error fails.
template <typename Action>
void record(Outcomes& outcomes, const std::string& label, Action&& action) {
  // Handlers are tried in order, so the std::exception one must stay last; placed earlier it would
  // take the expected errors that derive from it and report them as failures.
  try {
    action();
    ++outcomes.counts["value"];
  } catch (const WebBlockingPackageError& error) {
    ++outcomes.counts["invalid: " + error.reason()];
  } catch (const WebBlockingLegacy::Failure& failure) {
    ++outcomes.counts["compatible-mode failure, kind " + std::to_string(static_cast<int>(failure.kind()))];
  } catch (const platform::JsonDecodeError&) {
    ++outcomes.counts["manifest JSON"];
  } catch (const platform::Error& error) {
    // Only archive-domain errors count as the reader refusing its input. FAIL returns from this
    // function at once, so the count below is skipped.
    if (error.domain() != platform::ErrorDomain::archive) FAIL() << label << ": " << error.description();
    ++outcomes.counts["reader"];
  } catch (const std::exception& error) {
    FAIL() << label << ": unexpected " << error.what();
  }
}

TEST(BlockingMutation, MutatedArchivesGiveAValueOrAValidatorError) {
  std::mt19937_64 random(kSeed);
  const std::string valid = testing::validPackage();
  const std::vector<std::size_t> fields = headerFieldOffsets(valid);
  const std::uint8_t boundaries[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
  Outcomes outcomes;
  for (int i = 0; i < kArchiveMutations; ++i) {
    // Starts again from the valid package each time, so a result comes from one mutation and not
    // from a build-up of earlier ones.
    std::string archive = valid;
    switch (random() % 5) {
      case 0: {  // byte flips
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips) {
          // The mask is 1 to 255 and never 0, so each flip changes its byte. Two flips on the same
          // position can still cancel out.
          archive[random() % archive.size()] ^= static_cast<char>(1 + random() % 255);
        }
        break;
      }
      case 1:  // truncation
        // The new length is 0 to size - 1, so something is always cut and the archive can become
        // empty.
        archive.resize(random() % archive.size());
        break;
      case 2: {  // a header field set to a boundary value
        const std::size_t at = fields[random() % fields.size()];
        archive[at] = static_cast<char>(boundaries[random() % std::size(boundaries)]);
        // Half the time the next byte is changed as well, which gives two-byte fields a random
        // high half. The bound matters when the chosen field byte is the last in the archive.
        if (random() % 2 && at + 1 < archive.size()) archive[at + 1] = static_cast<char>(random() % 256);
        break;
      }
      case 3: {  // a manifest changed inside a well-formed archive, so the later layers are reached
        std::string manifest = testing::validManifest().dump();
        const std::size_t at = random() % manifest.size();
        if (random() % 2) {
          constexpr std::string_view kJsonBytes = "{}[]\",:0123x \\";
          manifest[at] = kJsonBytes[random() % kJsonBytes.size()];
        } else {
          // Removes 1 to 12 bytes; erase stops at the end of the string, so a position near the
          // end is fine.
          manifest.erase(at, 1 + random() % 12);
        }
        testing::ZipBuilder builder = testing::packageBuilder();
        for (auto& entry : builder.entries) {
          if (entry.name == "manifest.json") entry.data = manifest;
        }
        archive = builder.build();
        break;
      }
      default: {  // bytes inserted or removed in the middle
        const std::size_t at = random() % archive.size();
        if (random() % 2) {
          archive.insert(at, 1 + random() % 8, static_cast<char>(random() % 256));
        } else {
          archive.erase(at, 1 + random() % 8);
        }
        break;
      }
    }
    record(outcomes, "archive mutation " + std::to_string(i), [&] {
      const WebBlockingPackageFiles files = validateExtensionArchive(archive, testing::kPackageVersion);
      std::uint64_t total = 0;
      // Reached only when validation returns a file map, so the largest total covers accepted
      // packages and not refused ones.
      for (const auto& [path, bytes] : files) total += bytes.size();
      outcomes.largestFileMap = std::max(outcomes.largestFileMap, total);
    });
    // A fatal failure leaves record but not this loop, so it has to be checked here to stop at the
    // first bad mutation.
    if (HasFatalFailure()) return;
  }
  EXPECT_LE(outcomes.largestFileMap, kMaxPackageExpandedBytes);
  // Both ends were reached: some mutations left a valid package, most were refused.
  EXPECT_GT(outcomes.counts["value"], 0);
  EXPECT_GT(outcomes.counts["manifest JSON"], 0);
  // More than ten distinct outcomes are required, so the test fails if nearly all mutations end at
  // the same early check.
  EXPECT_GT(outcomes.counts.size(), 10u);
  for (const auto& [outcome, count] : outcomes.counts) std::cout << "  " << outcome << ": " << count << "\n";
}

TEST(BlockingMutation, MutatedFeedsGiveAValueOrAValidatorError) {
  // A different seed gives this test its own random sequence, separate from the archive test's.
  std::mt19937_64 random(kSeed + 1);
  // Adds a CRLF line, an exception rule and a further comment, so mutations can land on more kinds
  // of line than the plain feed has.
  const std::string valid = testing::validFeed() + "||more.example^\r\n@@||ok.more.example^\n! Title: x\n";
  const std::string pieces[] = {"||", "@@||", "^", "!", "! Version: ", "\n", "\r\n", ".", "#", " ", "\xC3", "\xFF",
                                "2025.1214.0930.1", "[Adblock Plus]", "$script", "é"};
  Outcomes outcomes;
  for (int i = 0; i < kFeedMutations; ++i) {
    std::string feed = valid;
    switch (random() % 3) {
      case 0:
        feed[random() % feed.size()] ^= static_cast<char>(1 + random() % 255);
        break;
      case 1:
        feed.resize(random() % feed.size());
        break;
      default:
        // The position is 0 to size - 1, so a piece lands before some existing byte and can split
        // a rule, a line ending or the version line.
        feed.insert(random() % feed.size(), pieces[random() % std::size(pieces)]);
        break;
    }
    record(outcomes, "feed mutation " + std::to_string(i), [&] {
      // validateFeed runs first, and if it throws, feedVersion is skipped. "value" therefore means
      // that both calls accepted the feed.
      validateFeed(feed);
      feedVersion(feed);
    });
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(outcomes.counts["value"], 0);
  EXPECT_GE(outcomes.counts.size(), 4u);
  for (const auto& [outcome, count] : outcomes.counts) std::cout << "  " << outcome << ": " << count << "\n";
}

}  // namespace
}  // namespace wrenloft
