#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/https_client.h"
#include "platform/settings/defaults.h"

// The client of the online word-suggestion service that gives Repeats its thesaurus ideas: an
// HTTPS GET of "/words" on a configured host, answered by a JSON array of {word, score, tags}.
namespace wrenloft {

// The user-defaults key of the service's host (with ":port" when it is not 443), and the host used
// when the key is absent or blank.
inline constexpr std::string_view kWordSuggestionHostKey = "repeats.wordSuggestionHost";
inline constexpr std::string_view kDefaultWordSuggestionHost = "api.datamuse.com";

// What every failed answer reads as: a status outside 2xx, a refused redirect or a body over the cap.
inline constexpr std::string_view kBadServerResponseDescription = "The word service sent a bad server response.";

// One query item of a word-suggestion request, sent percent-encoded.
struct WordQueryItem {
  std::u16string name;
  std::u16string value;

  bool operator==(const WordQueryItem&) const = default;
};

// One element of the service's answer: "word" is required, "score" and "tags" may be missing.
struct DatamuseWordResponse {
  std::u16string word;
  std::optional<std::int64_t> score;
  std::optional<std::vector<std::u16string>> tags;

  bool operator==(const DatamuseWordResponse&) const = default;
};

// The client of the word-suggestion service ("/words" on a configured HTTPS host).
class WordSuggestionClient {
 public:
  virtual ~WordSuggestionClient() = default;
  // The meaning-alike request in context: "ml", "md" = "p", "max" = "24", then "lc" and "rc" when
  // the left or right word is not empty.
  virtual std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                                         std::u16string_view right) const = 0;
  // One GET with exactly these items, waiting for the answer. Runs on a background thread, so it
  // must be safe to call from any thread; throws when the transport fails, the answer is bad or
  // the body does not decode; an empty list when no address can be formed.
  virtual std::vector<DatamuseWordResponse> fetchThesaurusWords(const std::vector<WordQueryItem>& items) = 0;
};

std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                               std::u16string_view right);

// "https://" + host + "/words?" + the items, names and values percent-encoded except for the RFC
// 3986 unreserved characters (so "+" and blanks never go bare); none when that is no URL with
// exactly that host and path.
std::optional<std::string> wordSuggestionUrl(std::string_view host, const std::vector<WordQueryItem>& items);

// The answer's elements in the order sent. Throws JsonDecodeError unless the body is an array of
// objects whose "word" is a string, "score" (when present) a whole number and "tags" (when present)
// an array of strings; null counts as absent and other keys are ignored.
std::vector<DatamuseWordResponse> decodeWordSuggestions(std::string_view body);

// The configured host: the defaults' value trimmed, else the default host.
std::string wordSuggestionHost(const platform::Defaults& defaults);

// The real client over the HTTPS client: peer verified, HTTPS only (redirects followed only to
// HTTPS addresses), 60 s without a byte ends it, a body over 1 MiB is refused.
class HttpsWordSuggestionClient final : public WordSuggestionClient {
 public:
  HttpsWordSuggestionClient(platform::HttpsClient client, std::string host)
      : client_(std::move(client)), host_(std::move(host)) {}

  std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                                 std::u16string_view right) const override {
    return wrenloft::thesaurusQueryItems(word, left, right);
  }
  std::vector<DatamuseWordResponse> fetchThesaurusWords(const std::vector<WordQueryItem>& items) override;

 private:
  platform::HttpsClient client_;
  std::string host_;
};

// The client the application installs: libcurl with the system's certificate authorities, and
// the host the defaults name.
std::shared_ptr<WordSuggestionClient> makeWordSuggestionClient(const platform::Defaults& defaults);

}  // namespace wrenloft
