#pragma once

#include <string>

#include "model/handoff_sidecar.h"
#include "platform/fs/file_system.h"

// Helpers the sidecar's writer and readers share.
namespace wrenloft {

// Sidecars are named after the document without its extension, so "Notes.md" and "Notes.txt"
// share one. True when the sidecar was written for another file that still stands beside the
// document: it is then neither read nor overwritten. A sidecar whose file no longer exists (the
// document was renamed) counts as this document's.
bool sidecarBelongsToAnotherDocument(const platform::FileSystem& fileSystem, const std::string& documentPath,
                                     const WrenloftHandoffSidecarFile& sidecar);

// " Merged <n> feedback item[s]." appended to a status; empty for 0.
std::u16string mergedFeedbackSuffix(int count);
// "s" unless the count is 1.
std::u16string pluralSuffix(int count);
// The count in decimal digits, for status texts.
std::u16string countText(int count);

}  // namespace wrenloft
