#pragma once

#include <string>

namespace wrenloft::platform {

// Reads text aloud with the system's speech engine. Speaking again replaces what is being
// spoken. Without an engine or a voice nothing is spoken and nothing fails.
class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer();
  virtual void startSpeaking(const std::u16string& text) = 0;
  virtual void stopSpeaking() = 0;
};

}  // namespace wrenloft::platform
