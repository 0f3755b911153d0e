/*
 * Runs one blocking HTTPS GET through a fresh curl handle and turns the outcome into a response or
 * an exception. While curl performs the transfer it calls back into onHeader, onBody and
 * onProgress, which share one Transfer that lives on the stack of exchange: headers, body and a
 * callback's failure gather there. Once curl returns, exchange looks at the stored failure first,
 * then at curl's result, where cancellation comes before timeouts and other errors, and builds the
 * response when neither reports a problem.
 */
#include "platform/net/curl_transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <string_view>

namespace wrenloft::platform {
namespace {

NetError timedOutError() { return NetError(NetFailure::timedOut, "The request timed out."); }

void initialiseCurlOnce() {
  // A function-local static is initialised once even when several threads arrive together, so
  // concurrent first exchanges do not race on curl's global setup.
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

// What the callbacks of one transfer share. A callback cannot throw through curl, so it stores the
// failure and makes curl stop.
struct Transfer {
  explicit Transfer(const HttpsRequest& request, const CancelToken& cancel)
      : body(request.maxBodyBytes),
        cancel(cancel),
        idleLimit(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(request.idleTimeout))) {}

  void heardFromServer() { lastHeard = std::chrono::steady_clock::now(); }

  LimitedBody body;
  const CancelToken& cancel;
  std::chrono::steady_clock::duration idleLimit;
  // Starts at construction, so a server that never sends a first byte also runs into the idle
  // limit.
  std::chrono::steady_clock::time_point lastHeard = std::chrono::steady_clock::now();
  std::vector<HttpHeader> headers;
  std::optional<std::uint64_t> announcedLength;
  std::exception_ptr failure;
};

// Returns a view into the same characters, valid only as long as the caller's buffer.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// curl passes one header line per call, without a terminating null, and treats a return value
// other than the line's length as an error that ends the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  transfer.heardFromServer();
  const std::size_t length = size * count;
  const std::string_view line = trimmed(std::string_view(data, length));
  if (line.starts_with("HTTP/")) {
    // A new response (after an interim one): only the last one's headers count.
    transfer.headers.clear();
    // Without this, the length of an earlier response would be reported for a last one that
    // announces none.
    transfer.announcedLength.reset();
    return length;
  }
  const std::size_t colon = line.find(':');
  // The blank line that ends the headers has no colon; it is skipped but reported as consumed so
  // the transfer goes on.
  if (colon == std::string_view::npos) return length;
  std::string name(trimmed(line.substr(0, colon)));
  // Lower case makes the comparison below independent of the server's spelling; the unsigned char
  // parameter keeps bytes above 127 valid for tolower.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string_view value = trimmed(line.substr(colon + 1));
  if (name == "content-length") {
    std::uint64_t announced = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), announced);
    // The whole value must be a number that fits: "12x" stops at the x and is not taken as a
    // length. The body is then still bounded by append.
    if (error == std::errc() && end == value.data() + value.size()) {
      transfer.announcedLength = announced;
      try {
        transfer.body.announce(announced);
      } catch (...) {
        transfer.failure = std::current_exception();
        return 0;  // stops before any byte of the body is read
      }
    }
  }
  transfer.headers.push_back({std::move(name), std::string(value)});
  return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  transfer.heardFromServer();
  const std::size_t length = size * count;
  try {
    // Checked before the chunk is stored, so cancellation during a fast download does not wait for
    // the next progress call.
    transfer.cancel.throwIfCancelled();
    transfer.body.append(data, length);
  } catch (...) {
    transfer.failure = std::current_exception();
    // Makes curl fail the transfer with a general write error; the real reason is the failure
    // stored above.
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

// curl calls this at least once a second, bytes or not. Its own low-speed check averages over
// several seconds, so the idle time is measured here.
int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(context);
  // Nonzero aborts the transfer. No failure is stored here, since exchange finds the token
  // cancelled and throws CancellationError itself.
  if (transfer.cancel.isCancelled()) return 1;
  if (std::chrono::steady_clock::now() - transfer.lastHeard > transfer.idleLimit) {
    transfer.failure = std::make_exception_ptr(timedOutError());
    return 1;
  }
  return 0;
}

// curl calls this with the context it has prepared for the connection. The certificates are added
// to the store already there, so those loaded earlier stay in force; a file that cannot be loaded
// fails the transfer.
CURLcode trustExtraAuthority(CURL*, void* sslContext, void* path) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (X509_STORE_load_file(store, static_cast<const std::string*>(path)->c_str()) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlistPointer = std::unique_ptr<curl_slist, SlistDeleter>;

// Builds the list curl expects; the strings are copied into it, so the items may go away. No items
// give a null pointer, which exchange reads as an option not set.
SlistPointer makeList(const std::vector<std::string>& items) {
  curl_slist* list = nullptr;
  for (const std::string& item : items) {
    curl_slist* extended = curl_slist_append(list, item.c_str());
    if (extended == nullptr) {
      // A failed append leaves the old list untouched and still owned here, so it must be freed
      // before the throw.
      curl_slist_free_all(list);
      throw NetError(NetFailure::transport, "Out of memory.");
    }
    list = extended;
  }
  return SlistPointer(list);
}

// Rounds up and never gives less than 1, because curl takes a timeout of 0 as its default rather
// than as immediate: 0 seconds becomes 1 ms, 1.5 seconds 1500 ms.
long milliseconds(Seconds seconds) { return static_cast<long>(std::ceil(std::max(seconds, 0.001) * 1000)); }

}  // namespace

CurlHttpTransport::CurlHttpTransport(CurlTransportOptions options) : options_(std::move(options)) {}

HttpsResponse CurlHttpTransport::exchange(const HttpsRequest& request, const CancelToken& cancel) {
  initialiseCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw NetError(NetFailure::transport, "The network library could not start a transfer.");
  CURL* handle = curl.get();
  Transfer transfer(request, cancel);
  // Starts empty so that the check after a failure can tell whether curl wrote a detail.
  char errorText[CURL_ERROR_SIZE] = {};

  std::vector<std::string> headerLines;
  for (const HttpHeader& header : request.headers) headerLines.push_back(header.name + ": " + header.value);
  const SlistPointer headers = makeList(headerLines);
  const SlistPointer connectTo = makeList(options_.connectTo);

  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // With following off, curl still works out the target, which is read after the transfer as the
  // redirect URL.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, 1L);
  // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // The connection phase gets the idle limit as its own bound; when it or the total limit runs
  // out, curl's timeout code becomes the same error as an idle transfer.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.idleTimeout));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(request.totalTimeout));
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default; without this line neither the idle limit nor cancellation
  // during silence would work.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  if (connectTo) {
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
    // An empty string, unlike an unset option, also overrides proxies named in the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
  }
  if (!options_.extraCaFile.empty()) {
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, trustExtraAuthority);
    // curl keeps this pointer rather than a copy; the string belongs to the transport, which must
    // outlive the exchange.
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &options_.extraCaFile);
  }

  const CURLcode result = curl_easy_perform(handle);
  // Comes before the result code, which would show just a generic write or abort error for a
  // failure raised in a callback.
  if (transfer.failure) std::rethrow_exception(transfer.failure);
  if (result != CURLE_OK) {
    if (cancel.isCancelled()) throw CancellationError();
    if (result == CURLE_OPERATION_TIMEDOUT) throw timedOutError();
    std::string description = curl_easy_strerror(result);
    if (errorText[0] != '\0') description += std::string(": ") + errorText;
    throw NetError(NetFailure::transport, std::move(description));
  }

  HttpsResponse response;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  char* location = nullptr;
  // The string belongs to the handle, so it is copied into the response before the handle is
  // freed.
  if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
    response.location = location;
  }
  response.headers = std::move(transfer.headers);
  response.announcedLength = transfer.announcedLength;
  response.body = transfer.body.take();
  return response;
}

}  // namespace wrenloft::platform
