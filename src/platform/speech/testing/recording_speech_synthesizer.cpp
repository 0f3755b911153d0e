/*
 * Appends each requested text and counts stops, without any speech engine.
 */
#include "platform/speech/testing/recording_speech_synthesizer.h"

namespace wrenloft::platform {

void RecordingSpeechSynthesizer::startSpeaking(const std::u16string& text) { spokenTexts_.push_back(text); }

void RecordingSpeechSynthesizer::stopSpeaking() { ++stopCount_; }

}  // namespace wrenloft::platform
