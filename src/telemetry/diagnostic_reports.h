#pragma once

#include <string>

namespace wrenloft {

class WrenloftStore;

// The Markdown styling report: the live editor's own, when one registered its provider, else
// the store's reduced report over the current text (makeMarkdownStylingReport).
std::u16string markdownStylingReport(const WrenloftStore& store);
// The reduced styling report: settings, the selection and the first 20 bold runs of the text.
std::u16string makeMarkdownStylingReport(const WrenloftStore& store);
// The scroll position, the selection and the collected scroll events.
std::u16string makeScrollMutationReport(const WrenloftStore& store);
// The startup timing events, the ready time and the longest measured spans.
std::u16string makeStartupTimingReport(const WrenloftStore& store);

}  // namespace wrenloft
