/*
 * Answers requests from a table of scripted replies. One mutex guards the script and the record of
 * requests; exchange copies what it needs under the lock, then plays the reply without it.
 */
#include "platform/net/testing/fake_http_transport.h"

#include <algorithm>

namespace wrenloft::platform {

void FakeHttpTransport::reply(const std::string& url, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[url] = std::move(reply);
}

void FakeHttpTransport::onChunk(std::function<void(std::size_t)> hook) {
  std::lock_guard lock(mutex_);
  chunkHook_ = std::move(hook);
}

void FakeHttpTransport::setChunkSize(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  // At least 1, since a chunk size of 0 would keep the loop in exchange from advancing.
  chunkSize_ = std::max<std::size_t>(bytes, 1);
}

HttpsResponse FakeHttpTransport::exchange(const HttpsRequest& request, const CancelToken& cancel) {
  Reply reply;
  std::function<void(std::size_t)> hook;
  std::size_t chunkSize = 0;
  {
    // The scope ends before the hook runs, so a hook may call this object's other methods without
    // deadlock.
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests that find no reply show up too.
    requests_.push_back(request);
    const auto found = replies_.find(request.url);
    if (found == replies_.end()) throw NetError(NetFailure::transport, "Could not connect to server");
    reply = found->second;
    hook = chunkHook_;
    chunkSize = chunkSize_;
  }
  if (reply.failure) throw *reply.failure;

  HttpsResponse response;
  response.status = reply.status;
  response.location = reply.location;
  response.headers = reply.headers;
  response.announcedLength = reply.announcedLength;
  LimitedBody body(request.maxBodyBytes);
  if (reply.announcedLength) body.announce(*reply.announcedLength);
  for (std::size_t offset = 0; offset < reply.body.size(); offset += chunkSize) {
    // The hook runs before the token is read, so cancelling in it keeps the coming chunk out. An
    // empty body reaches neither.
    if (hook) hook(body.size());
    cancel.throwIfCancelled();
    // The last chunk may be short: 150 bytes in chunks of 64 arrive as 64, 64 and 22.
    body.append(reply.body.data() + offset, std::min(chunkSize, reply.body.size() - offset));
  }
  response.body = body.take();
  return response;
}

std::vector<HttpsRequest> FakeHttpTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace wrenloft::platform
