#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/main_queue.h"
#include "platform/format/uuid.h"
#include "platform/web/web_extensions.h"
#include "web/blocking/blocking_completion.h"
#include "web/blocking/blocking_runtime.h"
#include "web/blocking/extension_host.h"

namespace wrenloft {

// The full engine's extension for one generation: made once from the generation's folder, loaded
// into a host's controller as a fresh context, proven by its background content, its options page
// and the readiness script, and unloaded again. Main thread only. A newer load or an unload makes
// an older load give up with a cancellation error at its next check, without touching what the
// newer operation set up.
class WebBlockingExtensionRuntime final : public WebBlockingNativeRuntime,
                                          public std::enable_shared_from_this<WebBlockingExtensionRuntime> {
 public:
  WebBlockingExtensionRuntime(const platform::WebExtensionSupport& support, platform::MainQueue& queue,
                              WebBlockingGeneration generation, WebBlockingConfiguration configuration);

  platform::Task<void> loadExtension(std::shared_ptr<WebBlockingExtensionHost> host) override;
  void unload() override;

  bool isLoaded() const { return context_ != nullptr && loadRequest_.has_value(); }
  const std::shared_ptr<platform::WebExtensionContext>& context() const { return context_; }

 private:
  platform::Task<void> load(std::shared_ptr<WebBlockingExtensionHost> host, platform::Uuid request);
  platform::Task<void> runReadinessCheck(platform::Uuid request);
  void checkCurrent(const platform::Uuid& request) const;

  const platform::WebExtensionSupport& support_;
  platform::MainQueue& queue_;
  WebBlockingGeneration generation_;
  WebBlockingConfiguration configuration_;
  std::shared_ptr<platform::WebExtension> definition_;
  std::shared_ptr<platform::WebExtensionContext> context_;
  std::weak_ptr<WebBlockingExtensionHost> host_;
  std::shared_ptr<platform::ExtensionPage> helper_;
  std::shared_ptr<WebBlockingCompletion<std::monostate>> backgroundCompletion_;
  std::shared_ptr<WebBlockingCompletion<std::monostate>> navigationCompletion_;
  std::shared_ptr<WebBlockingCompletion<bool>> evaluationCompletion_;
  std::optional<platform::Uuid> loadRequest_;
};

}  // namespace wrenloft
