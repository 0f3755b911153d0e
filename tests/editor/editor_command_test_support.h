/*
 * Helpers that post commands to a store and collect what the editor reports back. A posted command
 * waits in the store until the test runs the queue, and the outcome of a guarded edit then arrives
 * in a list owned by the test.
 */
#pragma once

#include <QApplication>
#include <QClipboard>

#include <optional>
#include <string>
#include <vector>

#include "editor_test_support.h"

// Posting commands to a store the way its menus and cards do: the command, then a new counter.
namespace wrenloft::testing {

inline void postMarkdown(WrenloftStore& s, MarkdownCommand command) {
  // Commands have no equality: the store assigns them in place.
  s.pendingMarkdownCommand.mutate([&](auto& pending) { pending = command; });
  // The counter is raised last, so a pass that sees the new value also finds its command.
  s.pendingMarkdownCommandID.set(s.pendingMarkdownCommandID.peek() + 1);
}
inline void postEditorText(WrenloftStore& s, EditorTextCommand command) {
  s.pendingEditorTextCommand.mutate([&](auto& pending) { pending = std::move(command); });
  s.pendingEditorTextCommandID.set(s.pendingEditorTextCommandID.peek() + 1);
}
// This channel carries no command of its own; the raised counter is the whole message.
inline void postCopyChunk(WrenloftStore& s) { s.pendingCopyChunkCommandID.set(s.pendingCopyChunkCommandID.peek() + 1); }
inline void postClunker(WrenloftStore& s, ClunkerReplacementCommand command) {
  s.pendingClunkerReplacement.set(std::move(command));
  s.pendingClunkerReplacementID.set(s.pendingClunkerReplacementID.peek() + 1);
}
inline void postReviewEdit(WrenloftStore& s, WritingReviewEditCommand command) {
  s.pendingWritingReviewEdit.set(std::move(command));
  s.pendingWritingReviewEditID.set(s.pendingWritingReviewEditID.peek() + 1);
}

// What the guarded edits reported, in order.
struct GuardedReport {
  std::u16string message;
  std::optional<platform::Range16> selectedRange;
  std::optional<std::u16string> updatedText;
};

// Both hooks get the same recorder, so clunker and review reports share one list in the order they
// arrive. The list is held by reference and must outlive the editor.
inline std::function<void(WrenloftTextEditor&)> recordingGuardedReports(std::vector<GuardedReport>& reports) {
  return [&reports](WrenloftTextEditor& value) {
    auto record = [&reports](std::u16string message, std::optional<platform::Range16> range,
                             std::optional<std::u16string> text) {
      reports.push_back({std::move(message), range, std::move(text)});
    };
    value.reportClunkerReplacementStatus = record;
    value.reportWritingReviewEditStatus = record;
  };
}

inline std::u16string clipboardText() { return QGuiApplication::clipboard()->text().toStdU16String(); }

}  // namespace wrenloft::testing
