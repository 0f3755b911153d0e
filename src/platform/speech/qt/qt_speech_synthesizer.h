#pragma once

#include <memory>
#include <string>

#include "platform/speech/speech_synthesizer.h"

class QTextToSpeech;

namespace wrenloft::platform {

// Speech over Qt's text-to-speech engines (Speech Dispatcher or Flite, whichever is installed).
// The engine is loaded on first use; when it is missing, fails or has no voice, the synthesizer
// stays silent and says why once in the system log. Main thread only.
class QtSpeechSynthesizer final : public SpeechSynthesizer {
 public:
  QtSpeechSynthesizer();
  ~QtSpeechSynthesizer() override;

  void startSpeaking(const std::u16string& text) override;
  void stopSpeaking() override;

 private:
  // The engine, or null when speech is unavailable.
  QTextToSpeech* engine();
  void reportUnavailable(const std::string& reason);

  std::unique_ptr<QTextToSpeech> engine_;
  bool triedEngine_ = false;
  bool reportedUnavailable_ = false;
};

}  // namespace wrenloft::platform
