/*
 * Defines the speech interface's virtual destructor out of line.
 */
#include "platform/speech/speech_synthesizer.h"

namespace wrenloft::platform {

SpeechSynthesizer::~SpeechSynthesizer() = default;

}  // namespace wrenloft::platform
