#pragma once

#include <string>

#include "platform/core/error.h"

namespace wrenloft {

// The package store's error: content or files that fail a check (`invalid`, with a short fixed
// reason), or a request about a generation the store no longer holds (`stale`).
class WebBlockingPackageError : public platform::Error {
 public:
  enum class Kind { invalid = 1, stale = 2 };

  static WebBlockingPackageError invalid(std::string reason);
  static WebBlockingPackageError stale();

  Kind kind() const { return kind_; }
  // The fixed reason of an `invalid` error; empty for `stale`.
  const std::string& reason() const { return reason_; }

 private:
  WebBlockingPackageError(Kind kind, std::string reason, std::string description);

  Kind kind_;
  std::string reason_;
};

namespace WebBlockingLegacy {

// The error of the compatible-mode builders: a case and its detail, described as the case's
// fixed prefix followed directly by the detail.
class Failure : public platform::Error {
 public:
  enum class Kind { invalidHost = 11, invalidFeed = 12, limit = 13, incompatiblePackage = 14 };

  Failure(Kind kind, std::string detail);

  static Failure invalidHost(std::string entry) { return Failure(Kind::invalidHost, std::move(entry)); }
  static Failure invalidFeed(std::string detail) { return Failure(Kind::invalidFeed, std::move(detail)); }
  static Failure limit(std::string detail) { return Failure(Kind::limit, std::move(detail)); }
  static Failure incompatiblePackage(std::string detail) {
    return Failure(Kind::incompatiblePackage, std::move(detail));
  }

  Kind kind() const { return kind_; }
  const std::string& detail() const { return detail_; }

 private:
  Kind kind_;
  std::string detail_;
};

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
