/*
 * Brings one generation's web extension up in a host and reports success only after it has
 * answered a readiness script. A load makes the extension if needed, registers a context with the
 * host's controller, then waits in turn for the background content, the options page and the
 * script. Members can change during each wait, so a load carries its own request id and compares
 * it with loadRequest_ before it goes on. unload() clears that id, cancels the pending waits and
 * takes the context out of the controller.
 */
#include "web/blocking/native_runtime.h"

namespace wrenloft {
namespace {

using Blank = std::monostate;

std::exception_ptr cancellation() { return std::make_exception_ptr(platform::CancellationError()); }

}  // namespace

WebBlockingExtensionRuntime::WebBlockingExtensionRuntime(const platform::WebExtensionSupport& support,
                                                         platform::MainQueue& queue, WebBlockingGeneration generation,
                                                         WebBlockingConfiguration configuration)
    : support_(support), queue_(queue), generation_(std::move(generation)), configuration_(std::move(configuration)) {}

void WebBlockingExtensionRuntime::checkCurrent(const platform::Uuid& request) const {
  if (loadRequest_ != request) throw platform::CancellationError();
}

platform::Task<void> WebBlockingExtensionRuntime::loadExtension(std::shared_ptr<WebBlockingExtensionHost> host) {
  if (!host) throw WebBlockingRuntimeError::unavailable();
  // If unload() throws here, the new load ends before it has a request id and the old context
  // stays in place.
  if (context_) unload();
  const platform::Uuid request = platform::Uuid::random();
  loadRequest_ = request;
  auto self = shared_from_this();  // the load keeps its runtime alive until it ends
  // The extension is kept across loads and unloads, so later loads skip this step. It is stored
  // before the request check, so even a superseded load leaves it for the next one.
  if (!definition_) {
    auto making = WebBlockingCompletion<std::shared_ptr<platform::WebExtension>>::make(queue_, 0);
    auto waiting = making->wait([this](auto callback) {
      support_.makeExtension(generation_.directory, [callback](std::shared_ptr<platform::WebExtension> made,
                                                               std::exception_ptr error) {
        if (error) return callback(error);
        callback(std::move(made));
      });
    });
    definition_ = co_await std::move(waiting);
    if (!definition_) throw WebBlockingRuntimeError::unavailable();
  }
  checkCurrent(request);

  auto loading = load(std::move(host), request);
  std::exception_ptr failure;
  try {
    co_await std::move(loading);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // The failure rule: a load that is still current cleans up after itself; a superseded one leaves
  // the state to whoever superseded it.
  if (loadRequest_ == request) {
    // A second exception from the controller is swallowed so that the caller gets the failure that
    // ended the load.
    try {
      unload();
    } catch (...) {
    }
  }
  std::rethrow_exception(failure);
}

platform::Task<void> WebBlockingExtensionRuntime::load(std::shared_ptr<WebBlockingExtensionHost> host,
                                                       platform::Uuid request) {
  auto context = support_.makeContext(definition_);
  if (!context) throw WebBlockingRuntimeError::unavailable();
  // The random part gives each context its own identifier, even when the same generation is loaded
  // again.
  context->setUniqueIdentifier("Wrenloft." + generation_.id + "." + platform::Uuid::random().text());
  for (const std::string& permission : definition_->requestedPermissions()) context->grantPermission(permission);
  for (const std::string& pattern : definition_->requestedMatchPatterns()) context->grantMatchPattern(pattern);
  // Stored before the controller is called, so that a failure from here on leaves unload() a
  // context to take down.
  context_ = context;
  host_ = host;
  host->controller().loadExtensionContext(context);
  host->announceTabs(*context);

  backgroundCompletion_ = WebBlockingCompletion<Blank>::make(queue_, kBackgroundContentTimeout);
  auto background = backgroundCompletion_->wait([context](auto callback) {
    context->loadBackgroundContent([callback](std::exception_ptr error) {
      if (error) return callback(error);
      callback(Blank{});
    });
  });
  co_await std::move(background);
  // Must come before the reset: after an unload and a newer load, backgroundCompletion_ may belong
  // to that newer load.
  checkCurrent(request);
  backgroundCompletion_.reset();

  const std::optional<std::string> options = context->optionsPageUrl();
  if (!options || !context->hasWebViewConfiguration()) throw WebBlockingRuntimeError::notReady();
  helper_ = support_.makeOptionsPage(context);
  if (!helper_) throw WebBlockingRuntimeError::notReady();
  navigationCompletion_ = WebBlockingCompletion<Blank>::make(queue_, kOptionsPageTimeout);
  // The local copy keeps this load's page alive and lets the handler below stop the right one
  // after unload() has cleared helper_.
  auto page = helper_;
  auto navigation = navigationCompletion_->wait([page, url = *options](auto callback) {
    const bool started = page->load(url, [callback](std::exception_ptr error) {
      if (error) return callback(error);
      callback(Blank{});
    });
    // A load that did not start is reported through the same callback, so the wait ends with
    // notReady.
    if (!started) callback(std::make_exception_ptr(WebBlockingRuntimeError::notReady()));
  });
  try {
    co_await std::move(navigation);
  } catch (...) {
    page->stopLoading();
    navigationCompletion_.reset();
    throw;
  }
  navigationCompletion_.reset();
  auto readiness = runReadinessCheck(request);
  co_await std::move(readiness);
}

platform::Task<void> WebBlockingExtensionRuntime::runReadinessCheck(platform::Uuid request) {
  // An unload during the page load clears helper_, which is dereferenced below, so the check has
  // to come first.
  checkCurrent(request);
  const std::string script =
      makeReadinessScript(configuration_.isEnabled, configuration_.siteExceptions, kReadinessStepTimeoutSeconds);
  evaluationCompletion_ = WebBlockingCompletion<bool>::make(queue_, kReadinessEvaluationTimeout);
  auto page = helper_;
  auto evaluation = evaluationCompletion_->wait([page, script](auto callback) {
    page->evaluate(script, [callback](platform::ExtensionPage::Evaluation result) {
      // The script's own failures are recognised by this text anywhere in the message. They are
      // tested before the general error so that their detail reaches the caller.
      if (result.exceptionMessage.find("uBO readiness ") != std::string::npos) {
        return callback(std::make_exception_ptr(WebBlockingRuntimeError::readiness(result.exceptionMessage)));
      }
      if (result.error) return callback(result.error);
      // A result without a boolean counts as not ready.
      callback(result.value.value_or(false));
    });
  });
  bool ready = false;
  try {
    ready = co_await std::move(evaluation);
  } catch (...) {
    evaluationCompletion_.reset();
    throw;
  }
  evaluationCompletion_.reset();
  // The context may be gone by now. A missing error list fails just like a list with entries; only
  // a present, empty one passes.
  const auto errors = context_ ? context_->errors() : std::nullopt;
  if (!ready || !errors || !errors->empty()) throw WebBlockingRuntimeError::notReady();
  checkCurrent(request);
}

void WebBlockingExtensionRuntime::unload() {
  // Cleared before any wait is finished, so a load that wakes up finds its id no longer matches
  // and leaves the clean-up alone.
  loadRequest_.reset();
  // Each completion is taken out of its member before it is finished, so the member is already
  // empty whatever finish() sets off.
  if (auto waiting = std::exchange(backgroundCompletion_, nullptr)) waiting->finish(cancellation());
  if (auto waiting = std::exchange(navigationCompletion_, nullptr)) waiting->finish(cancellation());
  if (auto waiting = std::exchange(evaluationCompletion_, nullptr)) waiting->finish(cancellation());
  if (helper_) helper_->stopLoading();
  helper_.reset();
  // The host is held weakly and may be gone; then only the references are dropped. If the
  // controller throws, isLoaded() is already false, but a later unload() can try again.
  if (context_) {
    auto host = host_.lock();
    if (context_->isLoaded() && host) host->controller().unloadExtensionContext(context_);  // may throw: both stay
  }
  context_.reset();
  host_.reset();
}

}  // namespace wrenloft
