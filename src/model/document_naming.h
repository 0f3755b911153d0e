#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/wrenloft_document.h"

// Tests on a document's title and text that keep placeholder sessions and the test host's sample
// sessions from being treated like a writer's real work.
namespace wrenloft {

// "Untitled", or "New " followed by decimal digits, after trimming blanks and line breaks.
bool isPlaceholderDocumentTitle(std::u16string_view title);

// True when the document holds nothing but sample text: its notes are blank, and either its
// collapsed body is a sample text, or its body is blank and it has snapshots whose collapsed
// bodies are all sample texts. The title plays no part.
bool isTestFixtureSessionDocument(std::u16string_view title, std::u16string_view body, std::u16string_view notes,
                                  const std::vector<WrenloftDocumentSnapshot>& snapshots);

// Every run of blanks, tabs and line breaks replaced by one blank, the ends trimmed.
std::u16string collapsedWhitespaceText(std::u16string_view text);

// True in an automated test run (WRENLOFT_UNIT_TEST=1 in the environment).
bool isRunningUnitTests();

}  // namespace wrenloft
