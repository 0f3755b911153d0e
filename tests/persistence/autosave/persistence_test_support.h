/*
 * Supplies fixed times, a ready-made capture and readers that decode a saved draft or local state
 * file. The readers take the file straight from disk, not through a store, so tests compare what
 * was really written.
 */
#pragma once

#include <chrono>
#include <string>

#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "persistence/session_state_capture.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::testing {

// 2024-03-05 06:07:08 UTC.
inline platform::Timestamp fixedTime(int secondsLater = 0) {
  return platform::Timestamp(std::chrono::seconds(1709618828 + secondsLater));
}

// The id and times are constants, so captures differ by body alone; updatedAt lies 60 seconds
// after createdAt so that a mix-up of the two shows.
inline SessionStateCapture captureWithBody(std::u16string body) {
  SessionStateCapture capture;
  capture.document.id = *platform::Uuid::parse("6B1F0E52-3F0B-4C59-9D8A-0F6E1C2B3A41");
  capture.document.title = u"Draft";
  capture.document.body = std::move(body);
  capture.document.createdAt = fixedTime();
  capture.document.updatedAt = fixedTime(60);
  return capture;
}

inline WrenloftDraftStateFile readDraft(const std::string& path) {
  return decodeWrenloftJSON<WrenloftDraftStateFile>(platform::readWholeFile(path));
}

inline WrenloftLocalStateFile readLocal(const std::string& path) {
  return decodeWrenloftJSON<WrenloftLocalStateFile>(platform::readWholeFile(path));
}

}  // namespace wrenloft::testing
