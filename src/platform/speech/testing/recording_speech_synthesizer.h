/*
 * A test double that keeps the requested texts in call order, empty ones included, and counts
 * stops, so a test can read both back afterwards. Stopping leaves the texts in place.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/speech/speech_synthesizer.h"

namespace wrenloft::platform {

// Speaks nothing and records every request, for tests.
class RecordingSpeechSynthesizer final : public SpeechSynthesizer {
 public:
  void startSpeaking(const std::u16string& text) override;
  void stopSpeaking() override;

  const std::vector<std::u16string>& spokenTexts() const { return spokenTexts_; }
  int stopCount() const { return stopCount_; }

 private:
  std::vector<std::u16string> spokenTexts_;
  int stopCount_ = 0;
};

}  // namespace wrenloft::platform
