/*
 * Checks that the session state reader gives the same outcome as the general JSON reader, for good
 * files and damaged ones alike. One well-formed record is encoded, then edited as text to produce
 * each variant. Every variant goes through both readers, as a local state and as a draft, and the
 * results are compared, with a thrown error turned into its message so that failures are compared
 * too.
 */
#include "model/session_state_reading.h"

#include <functional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "model/wrenloft_json.h"

namespace wrenloft {
namespace {

// A read's outcome: the record, or the error's message.
template <typename Record>
using Reading = std::variant<Record, std::string>;

// Record has to be named at the call, since a lambda cannot be matched to std::function to deduce
// it. Exceptions derived from std::exception become the text alternative; others pass through.
template <typename Record>
Reading<Record> attempt(const std::function<Record()>& read) {
  try {
    return read();
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

// Both kinds of record read from `text` exactly as the general reader reads them.
void expectSameReading(const std::string& text, const std::string& name) {
  const auto local = attempt<WrenloftLocalStateFile>([&] { return decodeSessionStateFile<WrenloftLocalStateFile>(text); });
  const auto localGeneral = attempt<WrenloftLocalStateFile>([&] { return decodeWrenloftJSON<WrenloftLocalStateFile>(text); });
  // Two variants are equal only if they hold the same alternative with equal values, so both
  // readers must succeed with equal records or fail with the same message, word for word.
  EXPECT_TRUE(local == localGeneral) << name << " (local state)";
  // The same text is read as a draft whichever kind was written, so the readers must also agree on
  // a file of the other kind.
  const auto draft = attempt<WrenloftDraftStateFile>([&] { return decodeSessionStateFile<WrenloftDraftStateFile>(text); });
  const auto draftGeneral = attempt<WrenloftDraftStateFile>([&] { return decodeWrenloftJSON<WrenloftDraftStateFile>(text); });
  EXPECT_TRUE(draft == draftGeneral) << name << " (draft)";
}

WrenloftLocalStateFile localRecord(std::u16string body) {
  WrenloftLocalStateFile file;
  file.document.id = *platform::Uuid::parse("6A1F0C3E-2B4D-4E8A-9C7F-0D2E4B6A8C10");
  file.document.title = u"Chapter \u201COne\u201D";
  file.document.body = std::move(body);
  // A decoy for a reader that finds the body by searching the text. Its quotes are escaped when
  // written, so the edits below that look for a quoted body do not match it.
  file.document.notes = u"notes with \"body\": \"not this\"";
  file.document.createdAt = platform::Timestamp(std::chrono::seconds(1709618828));
  file.document.updatedAt = platform::Timestamp(std::chrono::seconds(1709619828));
  file.documentURLPath = "/home/writer/Draft \"one\".md";
  file.editorScrollFraction = 0.25;
  file.editorSelectionLocation = 12;
  file.editorSelectionLength = 3;
  file.handoffIgnoredRevisionIDs = std::vector<std::string>{"a", "b"};
  return file;
}

// Changes the first match only, so the search text must be specific enough to hit the intended
// member. A missing match records a failure and leaves the text as it was.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(SessionStateReading, EveryFileReadsAsTheGeneralReaderReadsIt) {
  // Covers quotes, a backslash, slashes, a tab, a control character, a proper surrogate pair and
  // two lone halves. A lone half has no valid UTF-8 form, and the last check expects each to come
  // back as U+FFFD while the pair survives.
  const std::u16string body =
      u"# Title\n\n\u201CQuoted,\u201D she said \\ \"raw\" /slash/ \ttab \U0001F600 pair, caf\u00E9, \u0001 control, "
      u"lone \xD800 lead and \xDC00 trail.\n";
  const std::string written = encodeWrenloftJSON(localRecord(body));
  WrenloftDraftStateFile draftFile;
  draftFile.document = localRecord(body).document;
  const std::string draftWritten = encodeWrenloftJSON(draftFile);

  // Each edit works on its own copy of the written text, so the variants do not build on one
  // another.
  const auto edited = [&](std::function<void(std::string&)> edit) {
    std::string text = written;
    edit(text);
    return text;
  };
  // Marks where the body member starts. The truncated case cuts 30 bytes on: the name, colon,
  // space and opening quote take 9, so the cut falls 21 bytes into the body text.
  const auto bodyAt = written.find("\"body\"");
  ASSERT_NE(bodyAt, std::string::npos);

  // The damage is placed before, inside and after the body, because a reader that treats the body
  // separately could miss an error in the rest or report a different one. Repeated and escaped
  // member names test whether it picks the same body as the general reader.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"a local state as written", written},
      {"a draft as written", draftWritten},
      {"an empty body", encodeWrenloftJSON(localRecord(u""))},
      {"a byte order mark", "\xEF\xBB\xBF" + written},
      {"escapes the writer does not use",
       edited([](std::string& t) { replaceFirst(t, "# Title", "\\u0023 \\ud83d\\ude00 \\/ \\b\\f\\r"); })},
      {"the body written with an escaped name",
       edited([](std::string& t) { replaceFirst(t, "\"body\"", "\"b\\u006fdy\""); })},
      {"the body twice", edited([](std::string& t) { replaceFirst(t, "\"body\"", "\"body\" : \"first\", \"body\""); })},
      {"the document twice", edited([](std::string& t) { replaceFirst(t, "{", "{\"document\": {\"body\": \"x\"}, "); })},
      {"the body not a string", edited([](std::string& t) { replaceFirst(t, "\"# Title", "12, \"x\": \"# Title"); })},
      {"invalid UTF-8 in the body", edited([](std::string& t) { replaceFirst(t, "# Title", "\xC0\xAF"); })},
      {"a lone surrogate escape in the body", edited([](std::string& t) { replaceFirst(t, "# Title", "\\ud800"); })},
      {"a raw control character in the body", edited([](std::string& t) { replaceFirst(t, "# Title", "\x01"); })},
      {"truncated inside the body", written.substr(0, bodyAt + 30)},
      {"truncated after the body", written.substr(0, written.size() - 8)},
      {"trailing bytes", written + " {}"},
      {"damaged after the body", edited([](std::string& t) { replaceFirst(t, "\"createdAt\"", "\"createdAt\" :: "); })},
      {"a malformed number only the parser sees", edited([](std::string& t) { replaceFirst(t, "0.25", "0..25"); })},
      {"invalid UTF-8 in the notes", edited([](std::string& t) { replaceFirst(t, "notes with", "notes \xFF with"); })},
      {"a damaged member after the body",
       edited([](std::string& t) { replaceFirst(t, "\"updatedAt\": \"", "\"updatedAt\": \"x"); })},
      {"a missing member the local state needs", edited([](std::string& t) { replaceFirst(t, "\"snapshots\"", "\"snapshotz\""); })},
      {"no body", edited([](std::string& t) { replaceFirst(t, "\"body\"", "\"bodies\""); })},
      {"not JSON at all", "\x89PNG\r\n"},
      {"empty", ""},
  };
  // The name goes into the failure message, as the texts themselves can hold invalid bytes.
  for (const auto& [name, text] : files) expectSameReading(text, name);

  // The plain case really goes the short way and keeps every unit of the body.
  EXPECT_EQ(decodeSessionStateFile<WrenloftLocalStateFile>(written).document.body,
            std::u16string(body).replace(body.find(u'\xD800'), 1, u"\uFFFD").replace(body.find(u'\xDC00'), 1, u"\uFFFD"));
}

}  // namespace
}  // namespace wrenloft
