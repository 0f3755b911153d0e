#include "platform/speech/qt/qt_speech_synthesizer.h"

#include <QTextToSpeech>

#include "platform/core/log.h"

namespace wrenloft::platform {

namespace {

constexpr std::string_view kUnavailablePrefix = "Wrenloft speech unavailable: ";

}  // namespace

QtSpeechSynthesizer::QtSpeechSynthesizer() = default;

QtSpeechSynthesizer::~QtSpeechSynthesizer() = default;

void QtSpeechSynthesizer::reportUnavailable(const std::string& reason) {
  // Every request would fail the same way; one line says it.
  if (reportedUnavailable_) return;
  reportedUnavailable_ = true;
  log::failure(kUnavailablePrefix, reason);
}

QTextToSpeech* QtSpeechSynthesizer::engine() {
  if (!triedEngine_) {
    triedEngine_ = true;
    // Without a plugin the default engine would be a silent stand-in; asking first keeps the
    // reason in the log.
    if (QTextToSpeech::availableEngines().isEmpty()) {
      reportUnavailable("no speech engine is installed");
      return nullptr;
    }
    engine_ = std::make_unique<QTextToSpeech>();
  }
  if (!engine_) return nullptr;
  if (engine_->state() == QTextToSpeech::Error) {
    reportUnavailable(engine_->errorString().toStdString());
    return nullptr;
  }
  if (engine_->availableVoices().isEmpty()) {
    reportUnavailable("the speech engine has no voice");
    return nullptr;
  }
  return engine_.get();
}

void QtSpeechSynthesizer::startSpeaking(const std::u16string& text) {
  if (text.empty()) return;
  if (QTextToSpeech* speech = engine()) speech->say(QString::fromStdU16String(text));
}

void QtSpeechSynthesizer::stopSpeaking() {
  // Nothing was ever spoken without an engine; stopping must not load one.
  if (engine_ && engine_->state() != QTextToSpeech::Error) engine_->stop();
}

}  // namespace wrenloft::platform
