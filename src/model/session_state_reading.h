#pragma once

#include <string_view>

#include "model/session_state_files.h"

// Reading a window session's recovery files. A manuscript's text makes up nearly all of such a
// file, so the document's body is decoded straight from the file's bytes to UTF-16 and only the
// rest of the record goes through the general JSON reader; the result, and the error for a file
// that cannot be read, are the general reader's own.
namespace wrenloft {

// The record held by `bytes`, as decodeWrenloftJSON<Record> reads it (same value, same errors).
template <typename Record>
Record decodeSessionStateFile(std::string_view bytes);

extern template WrenloftLocalStateFile decodeSessionStateFile<WrenloftLocalStateFile>(std::string_view);
extern template WrenloftDraftStateFile decodeSessionStateFile<WrenloftDraftStateFile>(std::string_view);

}  // namespace wrenloft
