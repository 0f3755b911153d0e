#include "platform/web/qt/qt_content_controller.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace wrenloft::platform {
namespace {

// Scripts this attachment injected carry this name prefix, so other scripts of the page stay.
const QString kScriptNamePrefix = QStringLiteral("wrenloft-content-");

bool isOnSite(const QString& host, const QString& site) {
  return !site.isEmpty() && (host == site || host.endsWith(QLatin1Char('.') + site));
}

}  // namespace

bool supportsWebExtensions() { return false; }

quint32 QtContentControllerAttachment::worldId(std::string_view world) {
  if (world.empty()) return QWebEngineScript::MainWorld;
  // Fixed ids: the media-pause script keeps ApplicationWorld; blocking has its own world.
  if (world == kBrowserBlockingWorld) return QWebEngineScript::UserWorld + 1;
  return QWebEngineScript::UserWorld + 2;
}

QtContentControllerAttachment* QtContentControllerAttachment::attach(QWebEnginePage& page,
                                                                     std::shared_ptr<ContentController> controller) {
  const auto old = page.findChildren<QtContentControllerAttachment*>(QString(), Qt::FindDirectChildrenOnly);
  auto* attachment = new QtContentControllerAttachment(page, std::move(controller));
  page.setUrlRequestInterceptor(attachment);
  qDeleteAll(old);
  return attachment;
}

QtContentControllerAttachment::QtContentControllerAttachment(QWebEnginePage& page,
                                                             std::shared_ptr<ContentController> controller)
    : QWebEngineUrlRequestInterceptor(&page), page_(page), controller_(std::move(controller)) {
  listener_ = controller_->addScriptsListener([this] { syncScripts(); });
  syncScripts();
}

QtContentControllerAttachment::~QtContentControllerAttachment() {
  // The page may be half destroyed here (we are its child): touch only the controller.
  controller_->removeScriptsListener(listener_);
}

void QtContentControllerAttachment::syncScripts() {
  QWebEngineScriptCollection& scripts = page_.scripts();
  for (const QWebEngineScript& script : scripts.toList()) {
    if (script.name().startsWith(kScriptNamePrefix)) scripts.remove(script);
  }
  int index = 0;
  for (const auto& userScript : controller_->userScripts()) {
    QWebEngineScript script;
    script.setName(kScriptNamePrefix + QString::number(index++));
    script.setSourceCode(QString::fromStdString(userScript->source));
    script.setInjectionPoint(userScript->injectionTime == ScriptInjectionTime::documentCreation
                                 ? QWebEngineScript::DocumentCreation
                                 : QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(!userScript->forMainFrameOnly);
    script.setWorldId(worldId(userScript->world));
    scripts.insert(script);
  }
}

QUrl QtContentControllerAttachment::topUrlFor(const QUrl& firstParty) const {
  if (mainFrameUrl_.isValid() && isOnSite(mainFrameUrl_.host(), firstParty.host())) return mainFrameUrl_;
  return firstParty;
}

void QtContentControllerAttachment::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) mainFrameUrl_ = url;
  const QUrl top = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
                       ? url
                       : topUrlFor(info.firstPartyUrl());
  const QByteArray urlText = url.toEncoded();
  const QByteArray topText = top.toEncoded();
  if (controller_->shouldBlock(std::string_view(urlText.constData(), urlText.size()),
                               std::string_view(topText.constData(), topText.size()))) {
    info.block(true);
  }
}

}  // namespace wrenloft::platform
