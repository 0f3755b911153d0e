#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_transport.h"

namespace wrenloft::platform {

// HTTPS for tests: scripted replies by address, every request recorded. Bodies go through the same
// byte limit as the real transport's, in chunks, with the cancel token read between chunks.
class FakeHttpTransport final : public HttpTransport {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::optional<std::uint64_t> announcedLength;  // sent as Content-Length when set
    std::optional<std::string> location;
    std::vector<HttpHeader> headers;
    std::optional<NetError> failure;  // thrown instead of answering
  };

  // Every request for exactly `url` gets `reply` (replacing an earlier one).
  void reply(const std::string& url, Reply reply);
  // Runs before each chunk of a body is taken, with the bytes taken so far: tests cancel mid-body here.
  void onChunk(std::function<void(std::size_t received)> hook);
  void setChunkSize(std::size_t bytes);

  // Requests for an address with no reply fail as a transport error.
  HttpsResponse exchange(const HttpsRequest& request, const CancelToken& cancel) override;

  std::vector<HttpsRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<HttpsRequest> requests_;
  std::function<void(std::size_t)> chunkHook_;
  std::size_t chunkSize_ = 64 * 1024;
};

}  // namespace wrenloft::platform
