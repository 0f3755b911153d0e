/*
 * Makes the network errors with fixed texts and enforces the body limit, first on the announced
 * length and then on the bytes that arrive.
 */
#include "platform/net/https_request.h"

#include <algorithm>

namespace wrenloft::platform {

NetError refusedUrlError() { return NetError(NetFailure::refusedUrl, "unapproved transport URL"); }

NetError badStatusError(int status) { return NetError(NetFailure::badStatus, "HTTP status/source/size", status); }

NetError announcedSizeError() { return NetError(NetFailure::announcedSize, "HTTP status/source/size"); }

NetError streamSizeError() { return NetError(NetFailure::streamSize, "stream size limit"); }

void LimitedBody::announce(std::uint64_t length) {
  if (length > limit_) throw announcedSizeError();
  bytes_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, limit_)));
}

void LimitedBody::append(const char* data, std::size_t size) {
  // The subtraction cannot wrap, because the body never exceeds the limit. With a limit of 10 and
  // 8 bytes held, a chunk of 3 throws and one of 2 fits.
  if (size > limit_ - bytes_.size()) throw streamSizeError();
  bytes_.append(data, size);
}

}  // namespace wrenloft::platform
