// "Check for Updates..." runs only with both update settings present as non-blank text, and
// then through one controller, made on first use.

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "app/wrenloft_updater.h"
#include "platform/dialogs/testing/fake_dialogs.h"

namespace wrenloft {
namespace {

using Info = platform::AppInfo;

// Info::Value holds more than text, so a case can store a number or a bool under a settings key as
// easily as a string.
Info info(std::initializer_list<std::pair<const std::string, Info::Value>> values) {
  return Info(std::map<std::string, Info::Value>(values));
}

// Each refused case breaks one condition: a setting is absent, empty, blank or of another type.
// The accepted case has a feed with a space at both ends, so surrounding blanks alone don't
// disqualify a value.
TEST(WrenloftUpdaterTest, IsConfiguredOnlyWithBothSettingsAsNonBlankText) {
  const std::string feed(kUpdateFeedURLKey), key(kUpdatePublicKeyKey);
  const struct {
    const char* name;
    Info info;
    bool configured;
  } cases[] = {
      {"nothing carried", Info{}, false},
      {"feed only", info({{feed, std::string("https://example.org/feed.xml")}}), false},
      {"key only", info({{key, std::string("c2lnbmluZw==")}}), false},
      {"a key of spaces and line breaks", info({{feed, std::string("https://example.org/feed.xml")}, {key, std::string("  \n")}}),
       false},
      {"an empty feed", info({{feed, std::string()}, {key, std::string("c2lnbmluZw==")}}), false},
      {"a feed that is not text", info({{feed, 42.0}, {key, std::string("c2lnbmluZw==")}}), false},
      {"a key that is not text", info({{feed, std::string("https://example.org/feed.xml")}, {key, true}}), false},
      {"both present", info({{feed, std::string(" https://example.org/feed.xml ")}, {key, std::string("c2lnbmluZw==")}}),
       true},
  };
  for (const auto& c : cases) EXPECT_EQ(WrenloftUpdater::isConfigured(c.info), c.configured) << c.name;
  // Without an argument the answer can't come from the table above, so this expectation holds only
  // until a build carries both settings.
  EXPECT_FALSE(WrenloftUpdater::isConfigured()) << "no build carries the settings yet";
}

// The count lives in the test because the controller is handed over in a unique_ptr. The int must
// therefore outlive the controller.
class CountingController final : public UpdaterController {
 public:
  explicit CountingController(int& checks) : checks_(checks) {}
  void checkForUpdates() override { ++checks_; }

 private:
  int& checks_;
};

TEST(WrenloftUpdaterTest, WithoutSettingsTheAlertExplainsAndNoControllerIsMade) {
  int made = 0, checks = 0;
  // Two counters keep two events apart: made rises when a controller is built, checks when one is
  // asked to look for updates.
  WrenloftUpdater updater([&] {
    ++made;
    return std::make_unique<CountingController>(checks);
  });
  platform::FakeDialogs dialogs;
  // Each unconfigured call raises its own alert, so two calls leave two alerts and never reach the
  // factory.
  updater.checkForUpdates(&dialogs, Info{});
  updater.checkForUpdates(&dialogs, Info{});
  EXPECT_EQ(made, 0);
  ASSERT_EQ(dialogs.alerts().size(), 2u);
  EXPECT_EQ(dialogs.alerts()[0].message, "Updates Are Not Set Up Yet");
  EXPECT_EQ(dialogs.alerts()[0].informativeText,
            "Wrenloft includes in-app updates, but the update feed or signing key has not been configured yet.");
  EXPECT_EQ(dialogs.alerts()[0].style, platform::AlertStyle::informational);

  // The same updater now gets both settings: the earlier refusals must not stick, as the settings
  // are judged on each call.
  const Info configured = info({{std::string(kUpdateFeedURLKey), std::string("https://example.org/feed.xml")},
                         {std::string(kUpdatePublicKeyKey), std::string("c2lnbmluZw==")}});
  updater.checkForUpdates(&dialogs, configured);
  updater.checkForUpdates(&dialogs, configured);
  EXPECT_EQ(made, 1) << "one controller over two checks";
  EXPECT_EQ(checks, 2);
  // The two alerts are those of the unconfigured calls above.
  EXPECT_EQ(dialogs.alerts().size(), 2u) << "no alert once configured";
}

}  // namespace
}  // namespace wrenloft
