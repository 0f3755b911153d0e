/*
 * Checks how strictly the JSON decoders treat files that are damaged, incomplete or merely
 * unusual. A table test passes a sample record and a list of edits to runTable, which encodes the
 * record, applies each edit to its own copy of the parsed JSON and decodes the result. Edits for a
 * document or feedback entry embedded in several formats come from functions that take the
 * object's path, and are appended to the format's own list. Two further tests turn to the encoder
 * and check which values it refuses and which keys it leaves out.
 */
#include <functional>

#include <gtest/gtest.h>

#include "model_test_records.h"

// One table of damaged and accepted inputs per file format. Each case edits a valid file (as a
// JSON value) at one place and says whether the whole file must still decode.
namespace wrenloft {
namespace {

using namespace model_test;
using nlohmann::json;

// The name is what a failing case prints, since all cases of a table share one test. accepted says
// only that decoding must not throw, not what the decoded record holds.
struct Edit {
  std::string name;
  std::function<void(json&)> apply;
  bool accepted;
};

// Splits the pointer into parent and last key because erase works on the container:
// "/sync/notesHash" erases "notesHash" from the object at "/sync". The parent must be an object,
// as erasing by key from an array throws.
Edit removing(const std::string& pointer, bool accepted) {
  return {"remove " + pointer, [pointer](json& file) {
            json::json_pointer p(pointer);
            file[p.parent_pointer()].erase(p.back());
          },
          accepted};
}

// Assigning through a JSON pointer replaces an existing member or creates a missing one, so the
// same helper can damage a value and add an unknown key such as "/extra".
Edit setting(const std::string& pointer, json value, bool accepted) {
  return {"set " + pointer + " = " + value.dump(), [pointer, value](json& file) { file[json::json_pointer(pointer)] = value; },
          accepted};
}

// Damage to the whole text rather than one value.
const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> kTextDamage = {
    {"truncated in the middle", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
    {"truncated by one byte", [](const std::string& text) { return text.substr(0, text.size() - 1); }},
    {"empty file", [](const std::string&) { return std::string(); }},
    {"binary garbage", [](const std::string&) { return std::string("\x00\xFF\xFE\x89PNG\r\n\x1a\x00\x7F{[", 14); }},
    {"invalid UTF-8 inside a text", [](const std::string& text) {
       // Replaces the "C" with the bytes C3 28: C3 opens a two-byte UTF-8 sequence and 28 cannot
       // continue it. A record given to runTable must contain "Chapter One"; otherwise find
       // returns npos, replace throws std::out_of_range and the case fails on the wrong exception
       // type.
       std::string damaged = text;
       damaged.replace(damaged.find("Chapter One"), 1, "\xC3\x28");
       return damaged;
     }},
    {"top-level array", [](const std::string& text) { return "[" + text + "]"; }},
    {"top-level null", [](const std::string&) { return std::string("null"); }},
};

template <typename Record>
void runTable(const Record& valid, const std::vector<Edit>& edits, const std::function<void(const Record&)>& check = {}) {
  const json base = json::parse(encodeWrenloftJSON(valid));
  for (const auto& edit : edits) {
    // A fresh copy keeps the edits from adding up, so a failure points to one change.
    json damaged = base;
    edit.apply(damaged);
    // dump throws on a string with invalid UTF-8, so that damage cannot be written as an Edit and
    // is done on the text in kTextDamage.
    const std::string text = damaged.dump();
    if (edit.accepted) {
      EXPECT_NO_THROW(decodeWrenloftJSON<Record>(text)) << edit.name;
    } else {
      // A try block instead of EXPECT_THROW gives access to the error, whose description must not
      // be empty. An exception of another type is not caught here; it fails the test and ends the
      // table early.
      try {
        decodeWrenloftJSON<Record>(text);
        ADD_FAILURE() << edit.name << ": decoded, but must be refused";
      } catch (const platform::JsonDecodeError& error) {
        EXPECT_FALSE(error.description().empty()) << edit.name;
      }
    }
  }
  // dump() without arguments writes compact text with no trailing newline, so cutting one byte
  // removes the closing brace rather than harmless whitespace.
  const std::string text = base.dump();
  for (const auto& [name, damage] : kTextDamage) {
    EXPECT_THROW(decodeWrenloftJSON<Record>(damage(text)), platform::JsonDecodeError) << name;
  }
  if (check) check(valid);
}

// Damage shared by every embedded document object at `at`.
std::vector<Edit> documentEdits(const std::string& at) {
  // Timestamps need a date, a time and a zone, without fractions of a second:
  // "2024-03-01T10:30:00+01:00", which is 09:30 UTC, decodes, while the same morning with ".250"
  // or as a bare number does not. A UUID may be in lower case. notes is the one optional member
  // here: missing and null are both fine, but a value of the wrong type still refuses the whole
  // file.
  return {
      removing(at + "/id", false),
      removing(at + "/title", false),
      removing(at + "/body", false),
      removing(at + "/createdAt", false),
      removing(at + "/updatedAt", false),
      setting(at + "/title", nullptr, false),
      setting(at + "/body", 42, false),
      setting(at + "/id", "not-a-uuid", false),
      setting(at + "/id", "3f2504e0-4f89-41d3-9a0c-0305e82c3301", true),
      setting(at + "/createdAt", "2024-03-01", false),
      setting(at + "/createdAt", "2024-03-01T09:30:00.250Z", false),
      setting(at + "/createdAt", "2024-03-01T10:30:00+01:00", true),
      setting(at + "/updatedAt", 1709290200, false),
      removing(at + "/notes", true),
      setting(at + "/notes", nullptr, true),
      setting(at + "/notes", json::array(), false),
      setting(at + "/unknownKey", {{"x", 1}}, true),
  };
}

// kind is matched against fixed spellings, so an unknown one refuses the whole file instead of
// falling back to a default. The path must lead to an entry the sample really holds.
std::vector<Edit> feedbackEntryEdits(const std::string& at) {
  return {
      setting(at + "/kind", "FalseAlarm", false),
      setting(at + "/kind", "other", false),
      removing(at + "/markdown", false),
      removing(at + "/id", false),
      setting(at + "/deviceID", "", false),
      setting(at + "/capturedAt", nullptr, false),
      setting(at + "/kind", "badFix", true),
  };
}

template <typename T>
std::vector<T> concat(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// schemaVersion must be a whole number but is not limited to known versions: 0, 7 and 1.0 decode,
// 1.5 and "1" do not, and 1e20 is whole but beyond a 64-bit integer. Editor values are checked for
// type, not range, so a scrollFraction of -3.5 passes. sync may be missing, yet once present it
// needs its hashes and revisionID. One null feedback entry refuses the file; it is not skipped.
TEST(FileFormatDamage, ProjectFile) {
  std::vector<Edit> edits = {
      removing("/schemaVersion", false),
      setting("/schemaVersion", nullptr, false),
      setting("/schemaVersion", "1", false),
      setting("/schemaVersion", 1.5, false),
      setting("/schemaVersion", 0, true),
      setting("/schemaVersion", 7, true),
      setting("/schemaVersion", 1.0, true),
      setting("/schemaVersion", 1e20, false),
      removing("/document", false),
      setting("/document", "text", false),
      removing("/editorState", true),
      setting("/editorState", nullptr, true),
      setting("/editorState", json::object(), true),
      setting("/editorState", "text", false),
      setting("/editorState/scrollFraction", "0.5", false),
      setting("/editorState/scrollFraction", -3.5, true),
      setting("/editorState/selectionLocation", 1.5, false),
      setting("/editorState/selectionLength", 2.0, true),
      setting("/editorState/selectionLength", -4, true),
      removing("/sync", true),
      removing("/sync/deviceModelIdentifier", true),
      removing("/sync/deviceDisplayName", true),
      removing("/sync/notesHash", false),
      removing("/sync/bodyHash", false),
      removing("/sync/revisionID", false),
      setting("/sync/deviceID", "11111111-2222-4333-8444-55555555555G", false),
      setting("/sync/updatedAt", "yesterday", false),
      setting("/sync/deviceName", false, false),
      removing("/writingToolsFeedbackEntries", true),
      setting("/writingToolsFeedbackEntries", nullptr, true),
      setting("/writingToolsFeedbackEntries", json::array(), true),
      setting("/writingToolsFeedbackEntries", json::object(), false),
      setting("/writingToolsFeedbackEntries/0", nullptr, false),
      setting("/extra", "ignored", true),
  };
  edits = concat(edits, documentEdits("/document"));
  edits = concat(edits, feedbackEntryEdits("/writingToolsFeedbackEntries/0"));
  runTable(sampleProjectFile(), edits);

  // The smallest project file: an explicit null and a missing key must both decode to nullopt.
  auto minimal = decodeWrenloftJSON<FernwickProjectFile>(
      json{{"schemaVersion", 7}, {"document", toJson(sampleDocument())}, {"writingToolsFeedbackEntries", nullptr}}.dump());
  EXPECT_EQ(minimal.schemaVersion, 7);
  EXPECT_EQ(minimal.editorState, std::nullopt);
  EXPECT_EQ(minimal.sync, std::nullopt);
  EXPECT_EQ(minimal.writingToolsFeedbackEntries, std::nullopt);
  EXPECT_EQ(minimal.document, sampleDocument());
}

// Unlike the feedback list of a project file, snapshots is required: an empty array is accepted,
// null or a missing key is not. Snapshot kinds are case-sensitive, so "recent" decodes and
// "Recent" does not.
TEST(FileFormatDamage, PackageDocument) {
  WrenloftProjectFile valid{sampleDocument(),
                            {WrenloftDocumentSnapshot{uuid("66666666-7777-4888-8999-AAAAAAAAAAAA"), sampleDocument().id,
                                                      at(2024, 3, 1, 12, 0, 0), WrenloftSnapshotKind::protected_,
                                                      u"Chapter One", u"Old body", u""}}};
  std::vector<Edit> edits = {
      removing("/snapshots", false),
      setting("/snapshots", nullptr, false),
      setting("/snapshots", json::array(), true),
      setting("/snapshots/0/kind", "Recent", false),
      setting("/snapshots/0/kind", "archived", false),
      setting("/snapshots/0/kind", "recent", true),
      removing("/snapshots/0/notes", true),
      setting("/snapshots/0/notes", nullptr, true),
      removing("/snapshots/0/documentID", false),
      setting("/snapshots/0/documentID", "3F2504E0", false),
      removing("/snapshots/0/body", false),
  };
  runTable(valid, concat(edits, documentEdits("/document")));
  // The table never compares decoded values, so the round trip is checked here.
  EXPECT_EQ(decodeWrenloftJSON<WrenloftProjectFile>(encodeWrenloftJSON(valid)), valid);
}

// notes is required in a sidecar, although a document may omit it. A timestamp without a zone,
// such as "2024-03-03T08:00:00", is refused.
TEST(FileFormatDamage, Sidecar) {
  std::vector<Edit> edits = {
      removing("/deviceModelIdentifier", true),
      removing("/deviceDisplayName", true),
      removing("/writingToolsFeedbackEntries", true),
      setting("/writingToolsFeedbackEntries", nullptr, true),
      removing("/sourceDocumentFilename", false),
      removing("/notesHash", false),
      removing("/notes", false),
      setting("/body", nullptr, false),
      setting("/schemaVersion", 2, true),
      setting("/schemaVersion", 1.5, false),
      setting("/schemaVersion", "1", false),
      setting("/documentID", "not-a-uuid", false),
      setting("/revisionID", nullptr, false),
      setting("/updatedAt", "2024-03-03T08:00:00", false),
      setting("/deviceID", 7, false),
      setting("/writingToolsFeedbackEntries", json::array(), true),
  };
  WrenloftHandoffSidecarFile valid = sampleSidecar();
  // The feedback edits address index 0, so the record must hold an entry before runTable encodes
  // it.
  valid.writingToolsFeedbackEntries = std::vector{sampleFeedbackEntry()};
  runTable(valid, concat(edits, feedbackEntryEdits("/writingToolsFeedbackEntries/0")));

  // deviceModelIdentifier is not erased here, so its nullopt below depends on the sample carrying
  // none.
  json bare = json::parse(encodeWrenloftJSON(sampleSidecar()));
  bare.erase("deviceDisplayName");
  bare.erase("writingToolsFeedbackEntries");
  auto decoded = decodeWrenloftJSON<WrenloftHandoffSidecarFile>(bare.dump());
  EXPECT_EQ(decoded.deviceModelIdentifier, std::nullopt);
  EXPECT_EQ(decoded.deviceDisplayName, std::nullopt);
  EXPECT_EQ(decoded.writingToolsFeedbackEntries, std::nullopt);
}

// Revision IDs of the handoff are plain strings at this level: any text decodes, and only another
// JSON type is refused. A boolean does not pass for a number either.
TEST(FileFormatDamage, LocalStateFile) {
  std::vector<Edit> edits = {
      removing("/snapshots", false),
      setting("/snapshots", nullptr, false),
      setting("/snapshots", "[]", false),
      removing("/document", false),
      removing("/documentURLPath", true),
      setting("/documentURLPath", 5, false),
      setting("/editorScrollFraction", "0.5", false),
      setting("/editorSelectionLocation", 1.5, false),
      setting("/editorSelectionLength", true, false),
      setting("/handoffLastSeenRevisionID", "not a revision", true),
      setting("/handoffLastSeenRevisionID", 12, false),
      setting("/handoffIgnoredRevisionIDs", json::array({1}), false),
      setting("/handoffIgnoredRevisionIDs", nullptr, true),
      setting("/outlineReferenceKindRawValue", "PDF", true),
      setting("/outlineReferenceURLPath", json::object(), false),
  };
  runTable(sampleLocalState(), concat(edits, documentEdits("/document")));

  // Comparing with a default record that has only its document set proves that every other field
  // falls back to its default.
  const json minimal = {{"document", toJson(sampleDocument())}, {"snapshots", json::array()}};
  auto decoded = decodeWrenloftJSON<WrenloftLocalStateFile>(minimal.dump());
  WrenloftLocalStateFile expected;
  expected.document = sampleDocument();
  EXPECT_EQ(decoded, expected);
  EXPECT_TRUE(decoded.ignoredRevisions().empty());

  // Decoding keeps these odd strings; the accessors judge them later. An unreadable last revision
  // gives nullopt, "other" is dropped from the ignored list while the lower-case UUID beside it
  // survives, and the kind "MARKDOWN" yields no outline reference even though a path is present.
  json odd = minimal;
  odd["handoffLastSeenRevisionID"] = "not a revision";
  odd["handoffIgnoredRevisionIDs"] = {"cccccccc-dddd-4eee-8fff-000000000000", "other"};
  odd["outlineReferenceURLPath"] = "/notes/outline.md";
  odd["outlineReferenceKindRawValue"] = "MARKDOWN";
  decoded = decodeWrenloftJSON<WrenloftLocalStateFile>(odd.dump());
  EXPECT_EQ(decoded.lastSeenRevision(), std::nullopt);
  EXPECT_EQ(decoded.ignoredRevisions(), std::vector{uuid("CCCCCCCC-DDDD-4EEE-8FFF-000000000000")});
  EXPECT_EQ(decoded.restorableOutlineReference(), std::nullopt);
  EXPECT_EQ(sampleLocalState().restorableOutlineReference(),
            std::make_pair(std::string("/home/writer/Novel/Outline.pdf"), OutlineReferenceKind::pdf));
}

// Only the document is required; a draft without a path still decodes.
TEST(FileFormatDamage, DraftStateFile) {
  std::vector<Edit> edits = {
      removing("/documentURLPath", true),
      removing("/document", false),
      setting("/document", nullptr, false),
      removing("/editorScrollFraction", true),
      setting("/editorSelectionLocation", 1.5, false),
      setting("/editorSelectionLength", "3", false),
  };
  runTable(sampleDraftState(), concat(edits, documentEdits("/document")));
}

// Only sessions is required at the top level, and a bad element in any list refuses the whole
// index. "2024-02-30T09:00:00Z" has the right shape but names no real day. A frameWidth of -1e300
// is accepted because it is a finite number; window geometry is not judged by the decoder.
TEST(FileFormatDamage, WorkspaceIndex) {
  std::vector<Edit> edits = {
      removing("/sessions", false),
      setting("/sessions", nullptr, false),
      setting("/sessions", json::object(), false),
      removing("/recentSessions", true),
      setting("/recentSessions", nullptr, true),
      removing("/recentSessions/0/title", false),
      setting("/recentSessions", "none", false),
      removing("/recoverableSessions", true),
      setting("/recoverableSessions/0", 3, false),
      removing("/focusedSessionID", true),
      setting("/focusedSessionID", nullptr, true),
      setting("/focusedSessionID", "focused", false),
      removing("/sessions/0/windowState", true),
      removing("/sessions/0/windowState/isFullScreen", false),
      setting("/sessions/0/windowState/isZoomed", 1, false),
      setting("/sessions/0/windowState/frameX", "120", false),
      setting("/sessions/0/windowState/frameWidth", -1e300, true),
      removing("/sessions/0/documentURLPath", true),
      setting("/sessions/0/id", "44444444-5555-4666-8777", false),
      setting("/sessions/0/createdAt", "2024-02-30T09:00:00Z", false),
      removing("/sessions/0/updatedAt", false),
  };
  runTable(sampleWorkspaceIndex(), edits);

  auto onlySessions = decodeWrenloftJSON<WrenloftWorkspaceIndexFile>(R"({"sessions": []})");
  EXPECT_EQ(onlySessions, WrenloftWorkspaceIndexFile{});
}

// JSON cannot express NaN or infinity, so the encoder must throw. The bad number is placed in a
// nested optional, in a top-level field and inside a list element, to cover each depth.
TEST(FileFormatEncoding, NonFiniteNumbersFailEncodingAndWriteNothingPartial) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    auto project = sampleProjectFile();
    // Dereferencing requires the sample to have an editor state; the window state below has the
    // same precondition.
    project.editorState->scrollFraction = bad;
    EXPECT_THROW(encodeWrenloftJSON(project), platform::JsonEncodingError);
    auto local = sampleLocalState();
    local.editorScrollFraction = bad;
    EXPECT_THROW(encodeWrenloftJSON(local), platform::JsonEncodingError);
    auto index = sampleWorkspaceIndex();
    index.sessions[0].windowState->frameX = bad;
    EXPECT_THROW(encodeWrenloftJSON(index), platform::JsonEncodingError);
  }
}

TEST(FileFormatEncoding, AbsentOptionalsAreLeftOutAndEmptyListsWritten) {
  // Sets nullopt and an empty list side by side: the first must leave no key, the second must
  // write [].
  FernwickProjectFile project{1, sampleDocument(), FernwickProjectEditorState{0.5, std::nullopt, 3}, std::nullopt,
                              std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{}};
  const json written = json::parse(encodeWrenloftJSON(project));
  EXPECT_FALSE(written["editorState"].contains("selectionLocation"));
  EXPECT_FALSE(written.contains("sync"));
  // written is const, so operator[] cannot add a key and must only be used for one that exists;
  // absent keys are tested with contains.
  EXPECT_EQ(written["writingToolsFeedbackEntries"], json::array());

  WrenloftLocalStateFile local;
  local.document = sampleDocument();
  local.handoffIgnoredRevisionIDs = std::vector<std::string>{};
  const json localWritten = json::parse(encodeWrenloftJSON(local));
  for (const char* key : {"outlineReferenceURLPath", "outlineReferenceKindRawValue", "handoffLastSeenRevisionID",
                          "handoffLastSeenBodyHash", "handoffLastSeenNotesHash", "documentURLPath"}) {
    EXPECT_FALSE(localWritten.contains(key)) << key;
  }
  EXPECT_EQ(localWritten["handoffIgnoredRevisionIDs"], json::array());
  EXPECT_EQ(localWritten["snapshots"], json::array());

  const json index = json::parse(encodeWrenloftJSON(WrenloftWorkspaceIndexFile{}));
  // Comparing the whole object also catches an extra key, such as a null focusedSessionID.
  EXPECT_EQ(index, (json{{"sessions", json::array()}, {"recentSessions", json::array()},
                         {"recoverableSessions", json::array()}}));
}

}  // namespace
}  // namespace wrenloft
