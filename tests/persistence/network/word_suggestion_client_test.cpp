// The word-suggestion client: its query items and address, and the real HTTPS client against a
// loopback server (tests/platform/net/https_test_server.py) with a certificate authority made for
// the run, reached as "words.test" on 127.0.0.1.

#include "persistence/word_suggestion_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/format/url.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/net/curl_transport.h"
#include "platform/net/loopback_server.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

// Checks the word-suggestion client in two layers: the functions that build the query items, the
// address and the host, and then the client itself over real HTTPS to a child server process. The
// loopback suite starts one server for all its tests and gives it a table that maps exact request
// targets to canned answers. Its transport sends "words.test" to the loopback port and accepts the
// certificate authority made for the run. Answers are checked as decoded words or errors, and the
// request itself through the events the server reports.
TEST(WordSuggestionQuery, BuildsTheItemsAndTheAddress) {
  EXPECT_EQ(thesaurusQueryItems(u"lamp", u"", u"glowed"),
            (std::vector<WordQueryItem>{{u"ml", u"lamp"}, {u"md", u"p"}, {u"max", u"24"}, {u"rc", u"glowed"}}))
      << "no empty lc";
  EXPECT_EQ(thesaurusQueryItems(u"lamp", u"", u""),
            (std::vector<WordQueryItem>{{u"ml", u"lamp"}, {u"md", u"p"}, {u"max", u"24"}}));
  // Index 3 comes after ml, md and max: the optional items are appended, so the fixed ones keep
  // their places.
  EXPECT_EQ(thesaurusQueryItems(u"lamp", u"the", u"")[3], (WordQueryItem{u"lc", u"the"}));

  struct Case {
    const char* behaviour;
    std::string host;
    std::optional<std::string> url;
  };
  // U+00EF becomes the UTF-8 bytes C3 AF and U+00E9 becomes C3 A9. The plus sign has to turn into
  // %2B, because many servers read a bare "+" in a query as a blank.
  const std::vector<WordQueryItem> items{{u"ml", u"na\u00EFve caf\u00E9+"}, {u"md", u"p"}};
  const std::vector<Case> cases = {
      {"values percent-encoded, unreserved kept", "api.example.org",
       "https://api.example.org/words?ml=na%C3%AFve%20caf%C3%A9%2B&md=p"},
      {"a port", "127.0.0.1:8443", "https://127.0.0.1:8443/words?ml=na%C3%AFve%20caf%C3%A9%2B&md=p"},
      {"no host", "", std::nullopt},
      {"a host that adds a path", "evil.example/x", std::nullopt},
      {"credentials", "user@evil.example", std::nullopt},
      {"a blank in the host", "api example", std::nullopt},
  };
  // The host setting may be a name or address with an optional port. A slash, an "@" or a blank
  // would change what the address means, so such a host gives no address at all.
  for (const Case& c : cases) EXPECT_EQ(wordSuggestionUrl(c.host, items), c.url) << c.behaviour;
}

TEST(WordSuggestionQuery, TheHostIsOneSettingWithADefault) {
  platform::MemoryDefaults defaults;
  EXPECT_EQ(wordSuggestionHost(defaults), "api.datamuse.com");
  // The blanks around the value are part of the test: they are trimmed, since a host with a blank
  // in it would give no address.
  defaults.setString(kWordSuggestionHostKey, " 127.0.0.1:8443 ");
  EXPECT_EQ(wordSuggestionHost(defaults), "127.0.0.1:8443");
}

// The JSON travels inside a query parameter of the server's own route, so its quotes, braces and
// commas must be encoded to arrive as one value.
std::string jsonRoute(const std::string& body) { return "/json?body=" + platform::percentEncoded(body); }

class WordServiceLoopback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new platform::TemporaryFolder();
    platform::testing::makeServerCertificate(*folder_, {"words.test"});
    // The keys are whole request targets, so the order of the parameters counts: synonyms() must
    // send rel_syn, md and max in just this order. The size 1048577 is 1 MiB plus one byte, the
    // smallest body over the limit.
    const nlohmann::json aliases = {
        {"/words?rel_syn=missing&md=p&max=24", "/status?code=404"},
        {"/words?rel_syn=empty&md=p&max=24", jsonRoute("[]")},
        {"/words?rel_syn=lamp&md=p&max=24",
         jsonRoute(R"([{"word":"light","score":90,"tags":["syn","n"],"numSyllables":1},{"word":"glow"},)"
                   R"({"word":"torch","score":null,"tags":null}])")},
        {"/words?rel_syn=wordless&md=p&max=24", jsonRoute(R"([{"score":3}])")},
        {"/words?rel_syn=fraction&md=p&max=24", jsonRoute(R"([{"word":"lamp","score":1.5}])")},
        {"/words?rel_syn=object&md=p&max=24", jsonRoute(R"({"word":"lamp"})")},
        {"/words?rel_syn=numbertag&md=p&max=24", jsonRoute(R"([{"word":"lamp","tags":[1]}])")},
        {"/words?rel_syn=huge&md=p&max=24", "/bytes?size=1048577"},
        {"/words?rel_syn=plain&md=p&max=24", "/redirect?to=http://words.test/words"},
    };
    // The stream is a temporary that closes at the end of this statement, so the table is
    // completely written before the server starts and reads it.
    std::ofstream(folder_->child("aliases.json")) << aliases.dump();
    server_ = platform::testing::ServerProcess::start(
        std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/../platform/net/https_test_server.py",
        {folder_->child("server.pem"), folder_->child("server.key"), folder_->child("aliases.json")}, port_);
  }

  static void TearDownTestSuite() {
    // The server goes first, because the folder holds the certificate, key and table it was
    // started with.
    server_.stop();
    delete folder_;
  }

  static std::shared_ptr<platform::HttpTransport> transport() {
    platform::CurlTransportOptions options;
    // In curl's connect-to form, the empty host and port before "::" match any request. Only the
    // connection is redirected: the address and the certificate check still use "words.test".
    options.connectTo = {"::127.0.0.1:" + std::to_string(port_)};
    options.extraCaFile = folder_->child("ca.pem");
    return std::make_shared<platform::CurlHttpTransport>(options);
  }

  std::vector<DatamuseWordResponse> synonyms(const std::u16string& word) {
    return client_.fetchThesaurusWords({{u"rel_syn", word}, {u"md", u"p"}, {u"max", u"24"}});
  }

  // Made anew for each test, after SetUpTestSuite has run, so the port is known by the time
  // transport() reads it.
  HttpsWordSuggestionClient client_{platform::HttpsClient(transport()), "words.test"};

  static inline platform::TemporaryFolder* folder_ = nullptr;
  static inline platform::testing::ServerProcess server_;
  static inline int port_ = 0;
};

TEST_F(WordServiceLoopback, DecodesTheAnswerInOrder) {
  EXPECT_EQ(synonyms(u"empty"), std::vector<DatamuseWordResponse>{});
  // A missing score and a null one both decode to no value, as "glow" and "torch" show, and the
  // order of the answer is kept.
  EXPECT_EQ(synonyms(u"lamp"), (std::vector<DatamuseWordResponse>{
                                   {u"light", 90, std::vector<std::u16string>{u"syn", u"n"}},
                                   {u"glow", std::nullopt, std::nullopt},
                                   {u"torch", std::nullopt, std::nullopt},
                               }));
}

TEST_F(WordServiceLoopback, RefusesBadAnswers) {
  // A status outside 2xx, a body over 1 MiB and a redirect to plain HTTP are bad server responses.
  for (const std::u16string word : {u"missing", u"huge", u"plain"}) {
    // Caught by hand because the description has to be compared too; EXPECT_THROW would check only
    // the type.
    try {
      synonyms(word);
      ADD_FAILURE() << platform::utf16ToUtf8(word) << " was accepted";
    } catch (const platform::NetError& error) {
      EXPECT_EQ(error.description(), kBadServerResponseDescription) << platform::utf16ToUtf8(word);
    }
  }
  // An element without "word", a fractional score, a body that is no array or a tag that is no
  // string fails the whole answer.
  for (const std::u16string word : {u"wordless", u"fraction", u"object", u"numbertag"}) {
    EXPECT_THROW(synonyms(word), platform::Error) << platform::utf16ToUtf8(word);
  }
}

TEST_F(WordServiceLoopback, SendsTheQueryPercentEncoded) {
  // Unknown to the server's aliases: it answers "ok", which is no JSON.
  EXPECT_THROW(client_.fetchThesaurusWords(thesaurusQueryItems(u"na\u00EFve caf\u00E9+", u"", u"")), platform::Error);
  // The server is shared by the suite, so earlier requests and other events may still be waiting.
  // The other tests ask with rel_syn, so the first target starting with "/words?ml=" is the one
  // sent above.
  for (;;) {
    const nlohmann::json event = server_.nextEvent();
    if (event.at("event") != "request") continue;
    const std::string path = event.at("path");
    if (!path.starts_with("/words?ml=")) continue;
    EXPECT_EQ(path, "/words?ml=na%C3%AFve%20caf%C3%A9%2B&md=p&max=24");
    break;
  }
  // The blank in the host leaves no address to ask, and the client answers with an empty list
  // instead of throwing.
  HttpsWordSuggestionClient unformed{platform::HttpsClient(transport()), "bad host"};
  EXPECT_EQ(unformed.fetchThesaurusWords({{u"ml", u"x"}}), std::vector<DatamuseWordResponse>{})
      << "no address, no request, no error";
}

}  // namespace
}  // namespace wrenloft
