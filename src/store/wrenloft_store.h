#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/appearance_mode.h"
#include "model/editor_commands.h"
#include "model/editor_font_choice.h"
#include "model/handoff_sidecar.h"
#include "model/keyboard_shortcut_defaults.h"
#include "model/latency_records.h"
#include "model/line_edit_report.h"
#include "model/proofread_report.h"
#include "model/repeated_language.h"
#include "model/sentence_structure.h"
#include "model/session_state_files.h"
#include "model/wrenloft_document.h"
#include "model/writing_review_panes.h"
#include "platform/core/observation_registrar.h"
#include "platform/core/shared_text.h"
#include "platform/core/work_item.h"
#include "platform/fs/file_system.h"
#include "platform/unicode/range16.h"
#include "platform/window/window_handle.h"
#include "exports/export_commands.h"
#include "store/fernwick_saved_copy_summary.h"
#include "store/portable_settings_file.h"
#include "store/store_autosave_state.h"
#include "store/store_document_types.h"
#include "store/store_environment.h"
#include "store/store_keys.h"
#include "store/store_latency_state.h"
#include "store/store_property.h"
#include "store/store_settings_table.h"
#include "store/store_types.h"
#include "store/store_work_state.h"
#include "store/weak_store_reference.h"

namespace wrenloft {

// How the launch position was restored (`launchRestoreSource`).
inline constexpr std::u16string_view kLaunchRestoreFromSelection = u"selection";
inline constexpr std::u16string_view kLaunchRestoreFromScrollFraction = u"scrollFraction";
inline constexpr std::u16string_view kLaunchRestoreFallback = u"fallback";

inline constexpr std::u16string_view kDarkModeOnStatus = u"Dark mode on.";
inline constexpr std::u16string_view kLightModeOnStatus = u"Light mode on.";

// The model of one window session: the document, everything the window shows about it, a
// mirror of every user setting, and the pending work that follows each edit.
//
// Owned by a std::shared_ptr (see create()); delayed work holds it through the
// WeakStoreReference create() gives it, and every work item the store still holds is cancelled
// as it goes. All of it lives on the main thread. Observable properties are public
// StoreProperty members named as the views know them, beside the commands; the bookkeeping of
// the store's services is private, grouped by the concern that uses it and reached through its
// accessor.
class WrenloftStore {
  struct Passkey {};

 public:
  using Range = platform::Range16;
  using Seconds = platform::Seconds;

  // Texts of this many UTF-16 units or more are staged instead of committed.
  static constexpr std::int64_t kLargeTextThreshold = 200'000;
  static constexpr Seconds kLocalAutosaveDelay = 2.5;
  static constexpr Seconds kHardenedLocalAutosaveDelay = 15;
  static constexpr Seconds kStagedDraftAutosaveDelay = 5;
  static constexpr Seconds kHardenedStagedDraftAutosaveDelay = 20;
  // However fast the writer types, the local or staged-draft autosave runs at the latest this
  // long after the first edit it has not saved (or after its own delay, when that is longer):
  // with the editor's hand-over after a key, a crash costs at most about ten seconds of typing.
  static constexpr Seconds kAutosaveCeiling = 8;
  // The word count follows the text at most this far behind, however fast the writer types, and
  // however long the text: the count waits no longer than this for a pause, a long text's
  // longer wait included. With the editor's hand-over (at most 0.6 s after a key) the count
  // follows the typing within a second.
  static constexpr Seconds kStatisticsCeiling = 0.35;
  static constexpr Seconds kProjectAutosaveDelay = 5;
  static constexpr Seconds kCommitSidecarWriteDelay = 7;
  static constexpr Seconds kStagedSidecarWriteDelay = 10;
  static constexpr Seconds kSidecarCheckDelay = 20;
  static constexpr Seconds kScrollAutosaveDelay = 1;
  static constexpr Seconds kStagedSearchRefreshDelay = 0.25;
  static constexpr Seconds kSelectionReviewRefreshDelay = 0.2;
  static constexpr Seconds kSelectionProofreadRefreshDelay = 0.12;
  static constexpr Seconds kSelectionLineEditRefreshDelay = 0.12;
  static constexpr std::size_t kMaxRecentMainThreadStalls = 120;

  // Makes a store for one window session and runs its whole construction: reads every
  // setting, opens `initialDocumentPath` or restores the session, and schedules statistics.
  // Never fails. The environment's queue, clock and defaults are required.
  // A text file's text as checkDocumentReadable read it: handed to the store made to open that
  // file, so that opening does not read and decode it a second time while the file is unchanged.
  struct CheckedDocument {
    std::string path;
    platform::SharedText text;
    // The file's modification time before it was read.
    std::optional<platform::FileTimeNs> modified;
  };
  static std::shared_ptr<WrenloftStore> create(StoreEnvironment environment, platform::Uuid sessionID,
                                               std::optional<std::string> initialDocumentPath = std::nullopt,
                                               std::optional<std::u16string> placeholderTitle = std::nullopt,
                                               std::optional<CheckedDocument> checkedDocument = std::nullopt);

  WrenloftStore(Passkey, StoreEnvironment environment);
  ~WrenloftStore();
  WrenloftStore(const WrenloftStore&) = delete;
  WrenloftStore& operator=(const WrenloftStore&) = delete;

  platform::ObservationRegistrar& registrar() { return registrar_; }
  const StoreEnvironment& environment() const { return environment_; }
  WeakStoreReference weakReference() const { return self_; }

  // The text as the writer sees it: live, else staged, else the committed body.
  const std::u16string& currentEditorBody() const;
  // The same text, shared: the live or staged text itself, else a copy of the committed body.
  platform::SharedText currentEditorText() const;
  // The editor's latest text becomes the store's: typing still waiting for its publish is
  // published now. Every command that reads the body to keep it or hand it out (save, export,
  // print, copies, snapshots, sync, switching and closing, quick capture) reads it after this,
  // through the few store functions those commands share; nothing when no editor shows this store.
  void takeEditorText();
  // What takeEditorText() runs: the editor's hand-over, registered when an editor is made.
  void setEditorTextHandOver(std::function<void()> handOver) { editorTextHandOver_ = std::move(handOver); }

  // ---- Editing (store_editing.cpp) ----
  void commitEditorBody(platform::SharedText text, bool registerUndo, bool raiseRevision);
  // Replaces `range` of the editor text (cut to the text) with `replacement`, commits the result as
  // one undoable edit the editor takes over, and selects `selection` (clamped to the new text)
  // without scrolling to it.
  void replaceBodyText(Range range, std::u16string_view replacement, Range selection);
  void handleEditorTextChange(platform::SharedText text);
  void editorTextAndSelectionDidChange(platform::SharedText text, Range selection);
  void setSelectionFromTextChange(Range selection);
  void selectSentenceStructureEntry(const SentenceStructureNote& note);
  // Selects (location, length), clamped to the editor text, and asks the editor to show it.
  void selectEditorRange(std::int64_t location, std::int64_t length);
  void commitEditorSelection(std::optional<Range> range);
  void settlePendingEditorSelection(std::optional<Range> range);
  void updateNotes(std::u16string notes);
  void updateAutomaticTitle(const std::u16string& previousBody, const std::u16string& newBody);
  bool isEditorBodyNonBlank() const;
  WrenloftDocument documentWithLiveBody() const;
  void recordUndoDepth(std::int64_t depth);

  // ---- Follow-ups (store_follow_ups.cpp) ----
  void scheduleLocalAutosave(bool includeSnapshots);
  void scheduleStagedDraftAutosave();
  void scheduleProjectAutosave(Seconds delay);
  void scheduleHandoffSidecarWrite(Seconds delay);
  void scheduleHandoffSidecarCheck(Seconds delay);
  void scheduleScrollAutosave();
  void runScrollAutosave();
  // Services of other parts of the store, reached through the environment.
  void scheduleStatisticsRefresh(const std::u16string& text, bool immediately);
  void scheduleSearchRefresh(Seconds delay);
  void scheduleWritingToolsRefresh(Seconds delay, bool afterTyping);
  void autoStartWritingTimerOnEdit(const std::u16string& text);
  void autoStartWritingTimer();
  // True for a project file ("wrenloft" or "fernwick", any letter case) that is no package.
  bool isProjectFilePath(const std::string& path) const;

  // ---- Opening and restoring (store_opening.cpp) ----
  // Reads and decodes the document at `path` as opening it would, without touching any store;
  // throws what opening would throw (couldNotOpenDocumentText words it for the writer).
  // A text file's decoded text is returned for the store that opens it (nothing for the other forms).
  static std::optional<CheckedDocument> checkDocumentReadable(const platform::FileSystem& fileSystem,
                                                              const std::string& path);
  // True while the store shows the blank document of a failed open with nothing typed into it:
  // no session state file is written then, so what the window kept before is never replaced
  // by a store the writer never filled.
  bool holdsUnreadDocument() const;
  void openInitialDocument(const std::string& path);
  bool restoreSessionState();
  std::u16string displayTitle() const;
  // Puts a document read from a file into the store: its body becomes the editor text (live,
  // nothing staged) and the record is assigned through the `document` setter.
  void replaceDocumentFromFile(WrenloftDocument loaded);
  // Puts a document that replaces the writer's text from outside the editor (a saved project,
  // a newer draft from another machine, a saved copy): as replaceDocumentFromFile, and the
  // editor is told to show the new text, whose title no longer follows the body.
  void replaceEditorDocument(WrenloftDocument replacement);
  // Puts `replacement` (a saved copy) into the editor as one edit the writer can undo: Undo
  // brings back the document it replaced, title and notes included, and Redo the replacement.
  // Every follow-up of an edit runs, autosaves included.
  void replaceEditorDocumentAsEdit(WrenloftDocument replacement);
  // Puts an autosaved document back as the editor's live and staged text.
  void replaceDocumentFromRecovery(WrenloftDocument recovered);
  // Whether the project file on disk would have to be written to hold the current document:
  // its title, body or notes differ. A project file that cannot be read or decoded differs
  // while the document holds any text; other documents never differ.
  bool differsFromSavedProjectFile() const;

  // ---- Project files, draft syncing, saved copies and snapshots (store_projects.cpp) ----
  // Saves the document as a project file at `path` (its extension becomes "wrenloft" unless it
  // is "wrenloft" or "fernwick" already) and makes it the document's file. Throws the save
  // conflict when another machine's unseen revision stands there, or what else failed.
  void saveProject(const std::string& path);
  // Cancels a pending project autosave and, for a project file, saves it now; throws as
  // saveProject does.
  void flushPendingProjectAutosave();
  // The draft-syncing banner's actions on `pendingHandoffPrompt`.
  void loadNewerHandoffDraft();
  void keepCurrentHandoffDraft();
  void saveHandoffLocalCopy();
  void showHandoffDetails();
  bool hasSavedCopiesForCurrentProject() const;
  // Fills `savedCopiesForCurrentProjectDisplay`; the list may arrive later, on the main queue.
  void loadSavedCopiesForCurrentProject();
  // Puts a saved copy into the editor as one undoable edit, the text it replaces kept as a saved
  // copy first; throws when either fails, changing nothing.
  void restoreSavedCopy(const FernwickSavedCopySummary& summary);
  // Records a snapshot of the current draft; false when there was nothing new to record.
  bool takeVersionSnapshot(WrenloftSnapshotKind kind);
  // This machine's stable identifier in draft syncing, kept in the user defaults; a missing or
  // damaged one is replaced by a new one.
  platform::Uuid handoffDeviceID();

  // ---- Settings and panes (store_settings.cpp, store_shortcuts.cpp) ----
  void setOutlineReferencePaneWidth(double width);
  void setNotesPaneWidth(double width);
  void setWritingReviewPaneWidth(double width);
  void setRepeatedLanguagePaneWidth(double width);
  void setSentenceStructurePaneWidth(double width);
  void setClunkerFixerPaneWidth(double width);
  double effectiveEditorBackgroundOpacity() const;
  // Hands `appearanceMode` to the application (through the environment).
  void applyAppearanceMode();
  // The bottom bar's light/dark control: switches to the scheme the window is not showing.
  void toggleAppearance(bool showsDarkScheme);
  KeyboardShortcutMap loadKeyboardShortcuts() const;
  // The binding menus, settings and the hot key see for one action: the writer's own entry,
  // else the default table's, else an unassigned " " with the command modifier. An observed read.
  AppKeyBinding keyBinding(AppShortcutAction action) const;
  void saveKeyboardShortcuts();

#include "store/store_settings_transfer.inc"

  // ---- Writing review (store_writing_review.cpp) ----
  void showWritingReviewTool(WritingReviewTool tool, bool userInitiated);
  void closeWritingReviewPanes(bool persist);
  void refreshOpenWritingReviewTools();
  // The close buttons and the review toggle, the apply of a card, the editor's completions and
  // the feedback log: each is the review coordination's (StoreReviewCoordination).
  void closeWritingReview();
  void closeRepeats();
  void closeFlow();
  void closeProofread();
  void applyWritingReviewSuggestion(const WritingReviewSuggestion& suggestion,
                                    const WritingReviewSuggestionOption& option);
  void finishWritingReviewEdit(const std::u16string& message, std::optional<Range> selectedRange,
                               std::optional<std::u16string> updatedText);
  void finishClunkerReplacement(const std::u16string& message, std::optional<Range> selectedRange,
                                std::optional<std::u16string> updatedText);
  void captureWritingToolsFeedback(WritingToolsFeedbackKind kind, std::int64_t location, std::int64_t length,
                                   const std::u16string& selectedText);
  void revealWritingToolsFeedbackLog();
  // Clears the hover highlight; with `matching`, only while that very highlight is shown, so a
  // row the pointer left never clears a newer row's highlight.
  void clearWritingReviewHoverHighlight(std::optional<WritingReviewHoverHighlight> matching = std::nullopt);

  // ---- Opening into a running session, closing and saving (store_opening.cpp, store_documents.cpp,
  // store_saving.cpp) ----
  // Loads a file into this store as the workspace does when the writer opens it here: failures
  // show "Could Not Open Document" and keep the document.
  void openDocument(const std::string& path);
  // Whether the session holds anything worth a recovery file: text, notes or snapshots.
  bool hasRecoverableContent() const;
  // "Don’t Save": cancels the pending autosaves and the sidecar write, deletes the session's two
  // recovery files and takes the draft back out of the draft-syncing sidecar.
  void discardLocalRecovery();
  // What a closing window writes (or throws away after "Don’t Save").
  void persistBeforeClose();
  // What a session replaced by another writes before it is let go.
  void sessionSwitchAutosave();
  // Writes the draft-syncing sidecar now when an edit left a write of it waiting.
  void flushPendingHandoffSidecarWrite();
  // What closing or replacing the session asks for, judged on the editor's text taken first.
  ProjectCloseAction needsSaveProjectPrompt();
  // Asks whether to save the draft as a project; true when closing may go on.
  bool confirmSaveProjectBeforeClosing();
  void saveDocumentAs();
  void saveDocument();
  void saveCopyAs(const FernwickSavedCopySummary& summary);
  void restoreSavedCopyFromSheet(const FernwickSavedCopySummary& summary);
  // The folder of the document's version snapshots (not created here).
  std::string historyFolderURL() const;

  // ---- Outline reference (store_outline_reference.cpp) ----
  void chooseOutlineReference();
  void openOutlineReference(const std::string& path);
  void closeOutlineReference();
  void restoreOutlineReference(const std::optional<std::string>& path, const std::optional<std::string>& kindRawValue);
  // Reads a reference; throws OutlineReferenceError, or the error of reading the file.
  OutlineReference loadOutlineReference(const std::string& path) const;

#include "store/store_commands.inc"

  // ---- Exports and print (store_exports.cpp) ----
  // Each asks for a destination, writes the editor's current text in its format and reports
  // "Exported <name>." or its alert; cancelling does nothing.
  void exportMarkdown();
  void exportPlainText();
  void exportPDF();
  void exportDOCX();
  void exportHTML();
  // Prints the editor's current text through the print panel; nothing is reported.
  void print();
  // What an export reads of this session: the editor's text taken first.
  ExportDocument exportDocument();

  void resetStartupTiming();
  // Keeps the newest 120 main-thread stalls.
  void recordMainThreadStall(Seconds startedAt, Seconds endedAt, double durationMS);

  // ---- Identity, set once by create() ----
  const platform::Uuid& sessionID() const { return sessionID_; }
  const std::optional<std::string>& initialDocumentURL() const { return initialDocumentURL_; }
  const std::u16string& untitledPlaceholderTitle() const { return untitledPlaceholderTitle_; }

  // ---- Bookkeeping of the services, each group kept by the concern that uses it ----
  StoreAutosaveWork& autosaveWork() { return autosaveWork_; }
  const StoreAutosaveWork& autosaveWork() const { return autosaveWork_; }
  StoreOperationsWork& operationsWork() { return operationsWork_; }
  StoreReviewWork& reviewWork() { return reviewWork_; }
  const StoreReviewWork& reviewWork() const { return reviewWork_; }
  StoreLatencyState& latency() { return latency_; }
  const StoreLatencyState& latency() const { return latency_; }
  StoreStartupTiming& startupTiming() { return startupTiming_; }
  const StoreStartupTiming& startupTiming() const { return startupTiming_; }
  // Raised while the selection that came with the editor's text change is stored.
  bool isApplyingEditorTextChangeSelection() const { return isApplyingEditorTextChangeSelection_; }

  // Whether the title still follows the body's first line (an untitled document the writer has
  // not named).
  bool isAutomaticTitleEnabled = true;

 private:
  platform::ObservationRegistrar registrar_;
  StoreEnvironment environment_;
  WeakStoreReference self_;
  StoreUndoManager* undoManager_ = nullptr;
  std::weak_ptr<const void> undoManagerLifetime_;
  std::vector<int> undoManagerObserverTokens_;
  platform::Uuid sessionID_;
  std::optional<std::string> initialDocumentURL_;
  // The initial text file's text, already read; taken by its first load.
  std::optional<CheckedDocument> checkedInitialDocument_;
  std::u16string untitledPlaceholderTitle_ = u"Untitled";
  bool isApplyingEditorTextChangeSelection_ = false;
  std::function<void()> editorTextHandOver_;
  bool isTakingEditorText_ = false;
  // Set by a failed initial open that restored nothing (holdsUnreadDocument).
  bool holdsUnreadDocument_ = false;
  StoreAutosaveWork autosaveWork_;
  StoreOperationsWork operationsWork_;
  StoreReviewWork reviewWork_;
  StoreLatencyState latency_;
  StoreStartupTiming startupTiming_;

  // A settings property made from its row of the settings table (store_settings_table.h): its
  // name, default, sanitizer and the observer that writes its key. `didChange` runs after the
  // key is written.
  StoreProperty<double> setting(StoreProperty<double> WrenloftStore::*property);
  StoreProperty<bool> setting(StoreProperty<bool> WrenloftStore::*property,
                              void (WrenloftStore::*didChange)() = nullptr);
  StoreProperty<std::int64_t> setting(StoreProperty<std::int64_t> WrenloftStore::*property);

 public:
  // ---- Observable properties, by concern ----
#include "store/store_document_properties.inc"

#include "store/store_review_properties.inc"

#include "store/store_settings_properties.inc"

#include "store/store_sync_properties.inc"

  // ---- Environment helpers for the store's own operations and its services ----
  platform::Timestamp now() const;
  Seconds mediaTime() const;
  platform::Defaults& defaults() const { return *environment_.defaults; }
  platform::FileSystem& fileSystem() const { return *environment_.fileSystem; }
  // Schedules `body` on the main queue after `delay`; the store is held weakly, and `body`
  // runs only while it still exists.
  platform::WorkItemHandle scheduleWork(Seconds delay, std::function<void(WrenloftStore&)> body);
  // The main-actor task of a work item: `body` runs on the next turn, if the store still exists.
  void postTask(std::function<void(WrenloftStore&)> body);

 private:
  void construct(platform::Uuid id, std::optional<std::string> initialPath, std::optional<std::u16string> placeholder,
                 std::optional<CheckedDocument> checkedDocument);
  void readSettings(bool& restoreWritingReview);
  // Reads the file at `path` into the store by its form (project file, package or text file);
  // throws what failed, having changed nothing of the document.
  void loadDocumentAt(const std::string& path);
  // What every successful open does after the load.
  void finishOpeningDocument();
  // Cancels every pending autosave, project autosave and snapshot of this session.
  void cancelPendingAutosaves();

  StoreSessionAutosave& sessionAutosave() const;
  StoreProjectSync& projectSync() const;
  StoreOperations& operations() const;
  StoreReviewCoordination& review() const;
  StoreTelemetry& telemetry() const;

  void writeFlag(std::string_view key, bool value);
  void writeDouble(std::string_view key, double value, double fallback);
  void writeInteger(std::string_view key, std::int64_t value);
  void writeString(std::string_view key, const std::u16string& value);
  void numberSettingDidChange(const NumberSetting& setting);
  void setWidth(StoreProperty<double> WrenloftStore::*property, double width);

  void documentURLDidChange(const std::optional<std::string>& old);
  void editorSelectionDidChange(const Range& old);
  void searchTextDidChange(const std::u16string& old);
  void appearanceModeDidChange();
  void editorFontChoiceDidChange();
  void editorBackgroundImagePathDidChange();
  void plainEditorModeDidChange();
  void showsNamesInRepeatedLanguageDidChange();
  void lineEditTargetDidChange(bool changed);
  void lastWritingReviewToolDidChange();
  void splitsToolTestingDidChange();
  void writingReviewModeDidChange();
  void clearProtectedMarkdownCache() { reviewWork_.writingToolsProtectedMarkdownCache.reset(); }
  platform::SharedText takePreviousEditorBody();
  // What every committed change of the editor text schedules.
  void scheduleCommittedTextFollowUps(bool refreshSearch);

  // The store's own find, statistics and timer, run when the environment brings no operations.
  bool runsOwnOperations() const { return !environment_.operations; }
  platform::BackgroundExecutor& backgroundExecutor() const;
  // One immutable copy of `text` for background work; find and the statistics share it. The
  // live and staged texts are shared as they are.
  std::shared_ptr<const std::u16string> sharedCopy(const std::u16string& text);
  void refreshSearchInBackground(Seconds delay);
  void searchQueryDidChange(const std::u16string& old);
  void clearSearchMatches();
  void applySearchResults(std::int64_t generation, std::vector<Range> matches);
  // New matches: a typed query's first match at or after the caret is selected and shown, else
  // the active index is kept when still valid.
  void takeSearchResults(std::vector<Range> matches);
  void repairActiveSearchMatchIndex();
  void putSearchMatchInEditor(Range range);
  void stepSearchMatch(bool forward);
  void recountStatistics(const std::u16string& text, bool immediately);
  // Whether `text` is one of the store's own fields holding the editor's text.
  bool isOwnEditorText(const std::u16string& text) const;
  void startWritingTimerAutomatically();
  void startTickTimer();
  void latencyInspectorVisibilityDidChange();
  void startStallMonitor();
  void detachUndoManager();
  void setDocumentUpdatedAt(platform::Timestamp time);
  void dropWritingReviewHoverHighlight();
};

// "Could not open “<file name>”: <reason>." for a failed open, the reason in the writer's words
// ("it is a folder", "it is not UTF-8 text", "permission denied"…).
std::u16string couldNotOpenDocumentText(const std::string& path, const std::exception& error);

}  // namespace wrenloft
