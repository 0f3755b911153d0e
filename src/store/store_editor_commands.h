#pragma once

#include <string>

#include "model/editor_commands.h"

namespace wrenloft {

// The status message that confirms a formatting command ("Bold Markdown applied.").
std::u16string markdownFormattingStatus(const MarkdownCommand& command);

}  // namespace wrenloft
