#pragma once

#include <string>
#include <vector>

namespace wrenloft {

namespace platform {
class FileSystem;
}

// The two page scripts of compatible mode: the package's scriptlets for the page's own world, and
// its cosmetic filtering with its data for an isolated world. Both empty when blocking is off.
struct WebBlockingUserScripts {
  std::string pageWorld;
  std::string isolatedWorld;

  bool operator==(const WebBlockingUserScripts&) const = default;
};

// The name of the isolated world the cosmetic script is installed into.
inline constexpr const char* kWebBlockingContentWorldName = "Wrenloft.BrowserBlocking";

// The statements both scripts begin with: they return at once on pages other than http and https
// and on pages whose host, an ancestor frame's host or (where ancestors cannot be listed) the top
// window's host is one of `exceptions` or below one. `exceptions` are checked hosts.
std::string siteExceptionGuard(const std::vector<std::string>& exceptions);

namespace WebBlockingLegacy {

// Assembles the page scripts from a generation's extracted extension folder. Nothing of the
// package is run: every file is read within its limits, checked for the layout this builder
// knows and syntax-checked, and so are both assembled scripts. Throws WebBlockingLegacy::Failure,
// or the platform's file or JSON error. The lists are checked although only the exceptions are
// used.
WebBlockingUserScripts makeUserScripts(const platform::FileSystem& fileSystem, const std::string& extensionFolder,
                                       bool enabled, const std::vector<std::string>& siteExceptions,
                                       const std::vector<std::string>& blockedDomains);

}  // namespace WebBlockingLegacy
}  // namespace wrenloft
