/*
 * Builds fixed model records from literal values, with no clock or random ids, so that encoding
 * them gives the same result on each run. The larger records are made from the smaller ones: the
 * project, local state and draft all embed sampleDocument, and the local state takes its hashes
 * from sampleSidecar. A change to a shared value therefore reaches several records, and the golden
 * files made from them.
 */
#pragma once

#include <chrono>
#include <string>

#include "model/handoff_sidecar.h"
#include "model/project_file.h"
#include "model/session_state_files.h"
#include "model/workspace_index.h"
#include "model/wrenloft_document.h"

// Fixed records shared by the file-format tests; the golden files are these records encoded.
namespace wrenloft::model_test {

// The parse result is dereferenced unchecked, so pass well-formed UUID literals only.
inline platform::Uuid uuid(const char* text) { return *platform::Uuid::parse(text); }

// Adds the time of day to midnight of the given date, with no time zone applied. Arguments are not
// range-checked: an hour of 24 would roll into the next day.
inline platform::Timestamp at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// The fields are filled by position, so reordering the document's members would change what these
// values mean. The body mixes line breaks, a tab, quotes, a slash and a non-ASCII letter, which a
// JSON writer has to escape or deliberately leave alone.
inline WrenloftDocument sampleDocument() {
  return {uuid("3F2504E0-4F89-41D3-9A0C-0305E82C3301"),
          u"Chapter One",
          u"# Morning\n\nShe walked to the caf\u00E9 on 3/4 Street.\t\"Late,\" she said.",
          u"Check the name of the street.",
          at(2024, 3, 1, 9, 30, 0),
          at(2024, 3, 2, 17, 45, 12)};
}

inline WrenloftWritingToolsFeedbackSidecarEntry sampleFeedbackEntry() {
  return {uuid("9B2F6C1E-2D3A-4B5C-8D7E-6F8091A2B3C4"),
          at(2024, 3, 2, 10, 0, 0),
          WritingToolsFeedbackKind::falseAlarm,
          u"Writing Desk",
          uuid("11111111-2222-4333-8444-555555555555"),
          u"Chapter One",
          u"## False alarm\n\n- Card: Comma Splices"};
}

inline FernwickProjectFile sampleProjectFile() {
  FernwickProjectFile file;
  file.schemaVersion = 1;
  file.document = sampleDocument();
  file.editorState = FernwickProjectEditorState{0.25, 12, 5};
  // The sync time is one second after the document's own update time, 17:45:13 against 17:45:12,
  // so mixing up the two would show.
  file.sync = FernwickProjectSyncMetadata{
      at(2024, 3, 2, 17, 45, 13),
      u"Writing Desk",
      uuid("11111111-2222-4333-8444-555555555555"),
      u"Desk1,1",
      u"Writing Desk (Desk1,1)",
      uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"),
      "2c26b46b68ffc68ff99b453c1d30413413422d706483bfa0f98a5e886266e7ae",
      "fcde2b2edba56bf408601fb721fe9b5c338d10ee429ea04fae5511b68fbf8fb9"};
  file.writingToolsFeedbackEntries = std::vector{sampleFeedbackEntry()};
  return file;
}

inline WrenloftHandoffSidecarFile sampleSidecar() {
  WrenloftHandoffSidecarFile file;
  file.schemaVersion = 1;
  // The same id as sampleDocument, but with a different body and a later time, so the sidecar
  // stands for a newer revision of that document.
  file.documentID = sampleDocument().id;
  file.title = u"Chapter One";
  file.body = u"Draft body / newer";
  // Empty but present, unlike the device model identifier below, which is absent.
  file.notes = u"";
  file.updatedAt = at(2024, 3, 3, 8, 0, 0);
  file.deviceName = u"Laptop";
  file.deviceID = uuid("22222222-3333-4444-8555-666666666666");
  file.deviceModelIdentifier = std::nullopt;
  file.deviceDisplayName = u"Laptop";
  file.revisionID = uuid("BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF");
  file.bodyHash = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
  file.notesHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  file.sourceDocumentFilename = u"Chapter One.md";
  // An engaged optional holding an empty list, which is a different value from no list at all.
  file.writingToolsFeedbackEntries = std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{};
  return file;
}

inline WrenloftLocalStateFile sampleLocalState() {
  WrenloftLocalStateFile file;
  file.document = sampleDocument();
  file.documentURLPath = "/home/writer/Novel/Chapter One.md";
  file.editorScrollFraction = 0.5;
  file.editorSelectionLocation = 40;
  file.editorSelectionLength = 0;
  file.outlineReferenceURLPath = "/home/writer/Novel/Outline.pdf";
  file.outlineReferenceKindRawValue = "pdf";
  // The same UUID as the sidecar's revisionID, here kept as text. Keep the two in step, as nothing
  // links them in code.
  file.handoffLastSeenRevisionID = "BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF";
  file.handoffLastSeenBodyHash = sampleSidecar().bodyHash;
  file.handoffLastSeenNotesHash = sampleSidecar().notesHash;
  file.handoffIgnoredRevisionIDs = std::vector<std::string>{"CCCCCCCC-DDDD-4EEE-8FFF-000000000000"};
  return file;
}

inline WrenloftDraftStateFile sampleDraftState() {
  WrenloftDraftStateFile file;
  file.document = sampleDocument();
  // Takes the text out, appends a paragraph and stores it back, so the draft differs from
  // sampleDocument in its body alone.
  file.document.body = file.document.body.str() + u"\n\nA new paragraph not yet committed.";
  // A draft with no file behind it, in contrast to the local state.
  file.documentURLPath = std::nullopt;
  file.editorScrollFraction = 1;
  file.editorSelectionLocation = 120;
  file.editorSelectionLength = 3;
  return file;
}

inline WrenloftWorkspaceIndexFile sampleWorkspaceIndex() {
  WrenloftWindowSessionRecord open{uuid("44444444-5555-4666-8777-888888888888"),
                                   "/home/writer/Novel/Chapter One.md",
                                   u"Chapter One",
                                   WrenloftWindowState{120, 80.5, 900, 700, false, true},
                                   at(2024, 3, 1, 9, 0, 0),
                                   at(2024, 3, 2, 18, 0, 0)};
  // The record without optional values: no path and no window state.
  WrenloftWindowSessionRecord recent{uuid("55555555-6666-4777-8888-999999999999"), std::nullopt, u"Untitled",
                                     std::nullopt, at(2024, 2, 28, 7, 0, 0), at(2024, 2, 28, 7, 5, 0)};
  // The last member repeats the id of the open window, so it refers to a record in the first list.
  return {{open}, {recent}, {}, open.id};
}

}  // namespace wrenloft::model_test
