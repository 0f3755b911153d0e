/*
 * Turns a failure case into an error whose description is ready to show: package errors carry a
 * fixed sentence or a prefix with a reason, compatible-mode failures a prefix chosen by kind. The
 * numeric code passed to the base class is the enum value itself.
 */
#include "web/blocking/blocking_errors.h"

namespace wrenloft {
namespace {

constexpr const char* kRejectedPrefix = "Blocking package rejected: ";
constexpr const char* kStaleDescription = "The blocking update was superseded.";

const char* prefixOf(WebBlockingLegacy::Failure::Kind kind) {
  using Kind = WebBlockingLegacy::Failure::Kind;
  switch (kind) {
    case Kind::invalidHost: return "Invalid blocked or excepted domain: ";
    case Kind::invalidFeed: return "Unsupported compatible-mode feed: ";
    case Kind::limit: return "Compatible-mode resource limit: ";
    case Kind::incompatiblePackage: return "Incompatible uBO Lite scripts: ";
  }
  // Reached only by a value outside the enumerators; the description is then the bare detail.
  return "";
}

}  // namespace

WebBlockingPackageError::WebBlockingPackageError(Kind kind, std::string reason, std::string description)
    : Error(platform::ErrorDomain::blocking, static_cast<int>(kind), std::move(description)),
      kind_(kind),
      reason_(std::move(reason)) {}

WebBlockingPackageError WebBlockingPackageError::invalid(std::string reason) {
  // Built before `reason` is moved from on the next line.
  std::string description = kRejectedPrefix + reason;
  return WebBlockingPackageError(Kind::invalid, std::move(reason), std::move(description));
}

WebBlockingPackageError WebBlockingPackageError::stale() {
  return WebBlockingPackageError(Kind::stale, {}, kStaleDescription);
}

namespace WebBlockingLegacy {

// The base class is initialised first, so `detail` is still whole when the description copies it.
Failure::Failure(Kind kind, std::string detail)
    : Error(platform::ErrorDomain::blocking, static_cast<int>(kind), prefixOf(kind) + detail),
      kind_(kind),
      detail_(std::move(detail)) {}

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
