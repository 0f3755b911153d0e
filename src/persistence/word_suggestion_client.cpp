/*
 * Turns a word and its neighbours into query items, the items into an HTTPS address, and the JSON
 * answer into response records. fetchThesaurusWords drives that path: it builds the address, waits
 * for one fetch and decodes the body, and an address that cannot be formed ends it early with an
 * empty list. The free functions share no state. The client object carries the HTTPS client and a
 * host, which makeWordSuggestionClient reads from the defaults when it builds the client, so a
 * later change of the setting needs a new client.
 */
#include "persistence/word_suggestion_client.h"

#include <algorithm>

#include "platform/format/json_reader.h"
#include "platform/net/curl_transport.h"
#include "platform/format/url.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

// Works on UTF-8 bytes, not on UTF-16 units: "é" leaves as "%C3%A9".
std::string encoded(std::u16string_view text) { return platform::percentEncoded(platform::utf16ToUtf8(text)); }

platform::NetError badServerResponse(int status) {
  return platform::NetError(platform::NetFailure::badStatus, std::string(kBadServerResponseDescription), status);
}

// The service answers in well under a second; a minute means it is not going to.
constexpr platform::Seconds kWordRequestTimeout = 60;

// The client itself refuses every redirect target that is not HTTPS before this is asked.
bool followsHttpsRedirects(const platform::RedirectStep&) { return true; }

}  // namespace

std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                               std::u16string_view right) {
  std::vector<WordQueryItem> items{{u"ml", std::u16string(word)}, {u"md", u"p"}, {u"max", u"24"}};
  if (!left.empty()) items.push_back({u"lc", std::u16string(left)});
  if (!right.empty()) items.push_back({u"rc", std::u16string(right)});
  return items;
}

std::optional<std::string> wordSuggestionUrl(std::string_view host, const std::vector<WordQueryItem>& items) {
  std::string text = "https://" + std::string(host) + "/words";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Items {ml, cold} and {md, p} give "?ml=cold&md=p"; an empty list leaves the address ending
    // in "/words".
    text += (i == 0 ? "?" : "&") + encoded(items[i].name) + "=" + encoded(items[i].value);
  }
  const auto url = platform::Url::parse(text);
  // The host must be a host (and port), nothing that moves the path or adds credentials.
  if (!url || host.empty() || url->userInfo() || url->path() != "/words") return std::nullopt;
  return text;
}

std::vector<DatamuseWordResponse> decodeWordSuggestions(std::string_view body) {
  const nlohmann::json answer = platform::parseJson(body);
  return platform::JsonValueReader(answer, "").array([](const platform::JsonValueReader& element) {
    const platform::JsonObjectReader object = element.object();
    DatamuseWordResponse response;
    response.word = platform::utf8ToUtf16Lossy(object.requiredString("word"));
    response.score = object.optionalInteger("score");
    // Missing tags leave the field unset, while an empty array sets it to an empty list, so
    // callers can tell the two apart.
    if (auto tags = object.optional("tags")) {
      response.tags = tags->array(
          [](const platform::JsonValueReader& tag) { return platform::utf8ToUtf16Lossy(tag.string()); });
    }
    return response;
  });
}

std::string wordSuggestionHost(const platform::Defaults& defaults) {
  std::string host = defaults.string(kWordSuggestionHostKey).value_or("");
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!host.empty() && blank(host.back())) host.pop_back();
  // An all-blank value is already empty here, so the distance is 0; " a.com" gives 1 and loses its
  // first character.
  host.erase(0, std::min(host.size(), static_cast<std::size_t>(std::find_if_not(host.begin(), host.end(), blank) - host.begin())));
  return host.empty() ? std::string(kDefaultWordSuggestionHost) : host;
}

std::vector<DatamuseWordResponse> HttpsWordSuggestionClient::fetchThesaurusWords(
    const std::vector<WordQueryItem>& items) {
  const auto url = wordSuggestionUrl(host_, items);
  if (!url) return {};
  platform::HttpsResponse response;
  try {
    response = client_.fetch({.url = *url, .idleTimeout = kWordRequestTimeout, .totalTimeout = kWordRequestTimeout},
                             followsHttpsRedirects);
  } catch (const platform::NetError& error) {
    switch (error.failure()) {
      case platform::NetFailure::badStatus:
        throw badServerResponse(error.httpStatus());
      case platform::NetFailure::announcedSize:
      case platform::NetFailure::streamSize:
        // A body over the size limit is reported in the same form as a refused status, with 200 as
        // the status it carries.
        throw badServerResponse(200);
      default:
        throw;
    }
  }
  return decodeWordSuggestions(response.body);
}

}  // namespace wrenloft

namespace wrenloft {

std::shared_ptr<WordSuggestionClient> makeWordSuggestionClient(const platform::Defaults& defaults) {
  return std::make_shared<HttpsWordSuggestionClient>(
      platform::HttpsClient(std::make_shared<platform::CurlHttpTransport>()), wordSuggestionHost(defaults));
}

}  // namespace wrenloft
