/*
 * Checks what the session keeps in the defaults and how it reads it back: search engine, browser
 * identity, hiding of controls and pinned links. Several tests write the defaults and then call
 * `make` for a second session on the same store, because stored values are read at construction.
 * The rule throughout is that reading writes nothing, unusable values fall back or are dropped,
 * and setters save at once. The last test covers keyboard focus, which comes from the editing
 * flag, the popup windows and the page views.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/change_recorder.h"
#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

using testing::SessionFixture;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(SessionSettingsTest, ConstructionReadsTheKeysAndWritesNone) {
  struct Case {
    nlohmann::json stored;
    WebSearchEngine engine;
    WebBrowserIdentity identity;
    bool hides;
  };
  // The second row holds near misses, capitalised names and a text where a boolean belongs; they
  // give the same result as an empty store. The third has exact values and takes effect.
  const Case cases[] = {
      {nlohmann::json::object(), WebSearchEngine::duckDuckGo, WebBrowserIdentity::standard, true},
      {{{"web.searchEngine.v1", "Google"}, {"web.browserIdentity.v1", "Safari"}, {"web.automaticallyHidesControls.v1", "no"}},
       WebSearchEngine::duckDuckGo, WebBrowserIdentity::standard, true},
      {{{"web.searchEngine.v1", "brave"}, {"web.browserIdentity.v1", "safari"}, {"web.automaticallyHidesControls.v1", false}},
       WebSearchEngine::brave, WebBrowserIdentity::safari, false},
  };
  for (const Case& c : cases) {
    SessionFixture fixture;
    for (const auto& [key, value] : c.stored.items()) fixture.defaults.setObject(key, value);
    // The fixture's own session was built before these keys were stored, so a second one is needed
    // to read them.
    auto session = fixture.make();
    EXPECT_EQ(session->searchEngine(), c.engine) << c.stored.dump();
    EXPECT_EQ(session->browserIdentity(), c.identity);
    EXPECT_EQ(session->automaticallyHidesControls(), c.hides);
    EXPECT_EQ(session->title(), "Wrenloft Browser");
    EXPECT_EQ(session->address(), "");
    EXPECT_TRUE(session->pins().empty());
    // An equal key count shows that neither session stored a default of its own, not even for a
    // value it could not use.
    EXPECT_EQ(fixture.defaults.keys().size(), c.stored.size());  // nothing written
  }
}

TEST(SessionSettingsTest, ANewSessionRestoresSettingsAndDeduplicatedPins) {
  SessionFixture fixture;
  fixture.session->setSearchEngine(WebSearchEngine::bing);
  fixture.session->setBrowserIdentity(WebBrowserIdentity::safari);
  fixture.session->setAutomaticallyHidesControls(false);
  fixture.session->addPin("Docs", "docs.example");
  fixture.session->addPin("", "https://news.example/today");
  auto restored = fixture.make();
  EXPECT_EQ(restored->searchEngine(), WebSearchEngine::bing);
  EXPECT_EQ(restored->browserIdentity(), WebBrowserIdentity::safari);
  EXPECT_FALSE(restored->automaticallyHidesControls());
  EXPECT_EQ(restored->pins(), fixture.session->pins());

  // Stored by hand: a duplicate written with and without a scheme, a file address, both kept as written.
  const std::string stored =
      R"([{"id":"11111111-1111-1111-1111-111111111111","title":"A","address":"example.com"},)"
      R"({"id":"22222222-2222-2222-2222-222222222222","title":"B","address":"https:\/\/example.com"},)"
      R"({"id":"33333333-3333-3333-3333-333333333333","title":"C","address":"file:///etc/hosts"}])";
  fixture.defaults.setData("web.pinnedLinks.v1", bytes(stored));
  auto loaded = fixture.make();
  ASSERT_EQ(loaded->pins().size(), 1u);
  EXPECT_EQ(loaded->pins()[0].title, "A");
  EXPECT_EQ(loaded->pins()[0].address, "example.com");
  // The stored bytes still hold all three entries, because the reduced list lives in memory until
  // something changes the pins.
  EXPECT_EQ(fixture.defaults.data("web.pinnedLinks.v1"), bytes(stored));  // loading writes nothing back

  fixture.defaults.setData("web.pinnedLinks.v1", bytes(R"([{"id":"11111111-1111-1111-1111-111111111111","address":"a.example"}])"));
  EXPECT_TRUE(fixture.make()->pins().empty());  // one element without a title spoils the array
}

// Setting an identity saves it and passes it to the profile even when the value is unchanged; only
// the change notice depends on a difference.
TEST(SessionSettingsTest, EveryIdentityAssignmentWritesAndSetsTheUserAgent) {
  SessionFixture fixture;
  auto& session = *fixture.session;
  fixture.open("https://example.com");
  ASSERT_NE(fixture.profile, nullptr);
  // The standard identity sets no agent, so the engine uses its own.
  EXPECT_EQ(fixture.profile->agent, std::nullopt);
  session.setBrowserIdentity(WebBrowserIdentity::safari);
  EXPECT_EQ(fixture.profile->agent, WebCompanionSession::kSafariUserAgent);
  const int assignments = fixture.profile->userAgentAssignments;
  // With the key removed, finding it again below proves that the repeated assignment really wrote.
  fixture.defaults.remove("web.browserIdentity.v1");
  platform::ChangeRecorder changes(session.registrar());
  session.setBrowserIdentity(WebBrowserIdentity::safari);  // same value: no notice, still written and applied
  EXPECT_FALSE(changes.changed("browserIdentity"));
  EXPECT_EQ(fixture.defaults.string("web.browserIdentity.v1"), "safari");
  EXPECT_EQ(fixture.profile->userAgentAssignments, assignments + 1);
  session.setBrowserIdentity(WebBrowserIdentity::standard);
  EXPECT_EQ(fixture.profile->agent, std::nullopt);
  // Fixes the length of the agent text, so an accidental edit to the constant is noticed.
  EXPECT_EQ(std::string_view(WebCompanionSession::kSafariUserAgent).size(), 133u);
}

TEST(SessionSettingsTest, PinsAreWebAddressesWithoutDuplicates) {
  SessionFixture fixture;
  auto& session = *fixture.session;
  // A title of white space is replaced by the address as typed, example.com, while the stored
  // address gains its scheme.
  session.addPin(" \n", "example.com");
  session.addPin("Again", "https://example.com");   // same absolute text: ignored
  // The comparison is on the text, so four calls leave two pins: example.com and its upper-case
  // form, without the repeat and the mail address.
  session.addPin("Upper", "https://EXAMPLE.com");   // host case differs: a second pin
  session.addPin("Mail", "mailto:me@example.com");
  ASSERT_EQ(session.pins().size(), 2u);
  EXPECT_EQ(session.pins()[0].title, "example.com");
  EXPECT_EQ(session.pins()[0].address, "https://example.com");
  EXPECT_EQ(session.message(), "Pinned links must be http or https website addresses.");

  platform::ChangeRecorder changes(session.registrar());
  session.removePin(platform::Uuid::random());  // no match: still one notice and one save
  EXPECT_EQ(changes.count("pins"), 1);
  session.removePin(session.pins()[0].id);
  ASSERT_EQ(session.pins().size(), 1u);
  // Decoding the saved bytes shows that the removal reached the store and that pins survive
  // encoding unchanged.
  const auto stored = decodePins(*fixture.defaults.data("web.pinnedLinks.v1"));
  EXPECT_EQ(stored, session.pins());
}

// Any one of three conditions gives the browser the keyboard: its controls are being edited, a
// page view has focus, or a popup window is key. Each is switched on with the others off, so none
// can hide behind another.
TEST(SessionSettingsTest, KeyboardFocusRule) {
  SessionFixture fixture;
  auto& session = *fixture.session;
  EXPECT_FALSE(session.browserOwnsKeyboardFocus());
  session.setEditingWebControls(true);
  EXPECT_TRUE(session.browserOwnsKeyboardFocus());
  session.setEditingWebControls(false);
  auto& main = fixture.open("https://example.com");
  WebCompanionPopup* popup = fixture.openPopup(main, "about:blank");
  ASSERT_NE(popup, nullptr);
  // A popup window is key as soon as it opens, so this is turned off to test page focus alone.
  fixture.engine.windows.back()->isKey = false;
  EXPECT_FALSE(session.browserOwnsKeyboardFocus());
  fixture.engine.views.back()->hasFocus = true;  // inside the popup's page
  EXPECT_TRUE(session.browserOwnsKeyboardFocus());
  fixture.engine.views.back()->hasFocus = false;
  fixture.engine.windows.back()->isKey = true;
  // `browserOwnsKeyboardFocus` followed the fakes without help; `hasKeyboardFocus` is read after
  // this call has brought it up to date.
  session.updateKeyboardFocus();
  EXPECT_TRUE(session.hasKeyboardFocus());
}

}  // namespace
}  // namespace wrenloft
