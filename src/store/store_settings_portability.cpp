// Carrying the writer's settings to another installation: the "Wrenloft Config" folder with its
// settings file and background copy, written by export and read back, checked and applied by
// import through each setting's own setter.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"
#include "store/settings_portability.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Export and import each run in two stages: a panel picks a place, then a posted task does the
// file work. Export turns the chosen path into a folder, copies the background image there and
// writes the settings file last, naming that copy. Import finds the folder around the chosen
// settings file, asks for confirmation, decodes the file, checks the background it names and then
// assigns the values to the store's properties. Errors travel as exceptions up to the posted task,
// which shows them in an alert.
constexpr std::string_view kExportPanelTitle = "Export Wrenloft Config";
constexpr std::string_view kExportPanelPrompt = "Export";
constexpr std::string_view kImportPanelTitle = "Import Wrenloft Config";
constexpr std::string_view kImportPanelPrompt = "Import";
constexpr std::string_view kImportPanelMessage = "Choose the Wrenloft Settings.json file inside a Wrenloft Config folder.";
constexpr std::string_view kConfirmImportMessage = "Import Wrenloft Config?";
constexpr std::string_view kConfirmImportInformative =
    "This will replace your current appearance, editor, Repeats, pane, shortcut, and background settings. Local "
    "saved copies and recovery files will not be changed.";
constexpr std::string_view kConfirmImportButton = "Import Settings";
// The two status texts are UTF-16 because statusMessage holds UTF-16, while the dialog texts above
// are handed over as narrow strings.
constexpr std::u16string_view kExportedStatus = u"Wrenloft Config exported.";
constexpr std::u16string_view kImportedStatus = u"Wrenloft Config imported.";

// A settings file is a few kilobytes; anything near this is no settings file.
constexpr std::uint64_t kSettingsFileReadLimit = 16ull * 1024 * 1024;

using S = WrenloftStore;

// Only computes the value limited to the range in the property's table row; the caller still has
// to assign it.
double clampedNumber(StoreProperty<double> WrenloftStore::*property, double value) {
  return numberSetting(property).intoRange(value);
}

}  // namespace

// ---- The folder and its panels ----

WrenloftSettingsTransferError WrenloftSettingsTransferError::backgroundImageMissing(const std::string& fileName) {
  return {Kind::backgroundImageMissing, fileName,
          "The settings file expected " + fileName + ", but that background image was not in the folder."};
}

// Used at three points: when the import panel validates a choice, right after the panel returns,
// and again when the file is read, since it can disappear in between.
WrenloftSettingsTransferError WrenloftSettingsTransferError::configFileMissing() {
  return {Kind::configFileMissing, {}, "The Wrenloft settings file was not found in that folder."};
}

// Thrown before export has created or removed anything, so the file in the way stays as it was.
WrenloftSettingsTransferError WrenloftSettingsTransferError::configFolderIsFile() {
  return {Kind::configFolderIsFile, {},
          "Wrenloft Config could not be created because a file already exists at that location."};
}

// True when the name can only mean one entry directly inside a folder. "photo.png" passes; an
// empty name, ".", "..", "a/photo.png" and a name with a NUL byte do not. The separator test keeps
// the joined path from stepping into another folder, and a NUL would end the path early wherever
// it is passed on as a C string.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// "/Pictures/Beach.JPG" gives "jpg". A path without an extension, or with one that is not valid
// UTF-8, gets the fallback, because the copy's name is also written as text into the settings
// file.
std::string backgroundCopyExtension(const std::string& path) {
  std::string extension = platform::lowercasedPathExtension(path);
  if (extension.empty() || !platform::isValidUtf8(extension)) return std::string(kImageExtensionFallback);
  return extension;
}

// Puts the file's content at `to` even when `from` is a symbolic link. A copied link would still
// point to a place on this machine, so the exported folder would lack the image itself.
void copyFileFollowingLinks(platform::FileSystem& files, const std::string& from, const std::string& to) {
  if (files.kind(from) != platform::FileKind::symlink) {
    files.copy(from, to);
    return;
  }
  // The link's target is streamed piece by piece, so a large image is never held in memory whole.
  // The maximum count means the read has no size limit of its own.
  files.writeAtomicallyInPieces(to, [&](const platform::BytePieceSink& write) {
    files.readInPieces(from, std::numeric_limits<std::uint64_t>::max(),
                       [&](std::string_view piece, std::uint64_t) { write(piece); });
  });
}

// Accepts either a folder that holds the settings file or the settings file itself, and returns
// the folder in both cases. Anything else, including a path where nothing exists, gives nullopt.
std::optional<std::string> portableSettingsFolderURL(const platform::FileSystem& files, const std::string& chosen) {
  const std::string path = platform::standardizedPath(chosen);
  if (files.kind(path) == platform::FileKind::none) return std::nullopt;
  if (files.isDirectory(path)) {
    const std::string settings = platform::appendingPathComponent(path, kPortableSettingsFileName);
    // Asks for the resolved kind, so a settings file that is a link to a regular file counts,
    // while a folder of that name does not.
    if (files.resolvedKind(settings) == platform::FileKind::regular) return path;
    return std::nullopt;
  }
  // A chosen file is matched by its name alone; whether its content is a settings file shows only
  // when it is decoded.
  if (platform::lastPathComponent(path) == kPortableSettingsFileName) return platform::deletingLastPathComponent(path);
  return std::nullopt;
}

// Export always ends in a folder with the fixed name. "/Docs/Wrenloft Config" is returned as it
// is, while "/Docs/My Setup" becomes "/Docs/Wrenloft Config": the typed name is dropped and only
// its parent folder is kept.
std::string portableSettingsExportFolder(const std::string& chosen) {
  if (platform::lastPathComponent(chosen) == kPortableSettingsFolderName) return chosen;
  return platform::appendingPathComponent(platform::deletingLastPathComponent(chosen), kPortableSettingsFolderName);
}

platform::SavePanelRequest portableSettingsExportPanelRequest() {
  platform::SavePanelRequest request;
  request.title = kExportPanelTitle;
  request.prompt = kExportPanelPrompt;
  request.proposedName = kPortableSettingsFolderName;
  request.canCreateDirectories = true;
  // Typing the name of a "Wrenloft Config" that already exists means that folder.
  request.choosesExistingFolderByName = true;
  return request;
}

// The two callbacks hold `files` by reference, so the file system must live as long as the request
// is in use.
platform::OpenPanelRequest portableSettingsImportPanelRequest(const platform::FileSystem& files) {
  platform::OpenPanelRequest request;
  request.title = kImportPanelTitle;
  request.prompt = kImportPanelPrompt;
  request.message = kImportPanelMessage;
  request.allowedTypes = {{"JSON", {"json"}}};
  request.canChooseFiles = true;
  request.canChooseDirectories = false;
  request.allowsMultipleSelection = false;
  // Folders stay enabled although they cannot be chosen, so that the user can open them on the way
  // to the settings file. Of the files, only one with the exact settings name is enabled.
  request.isEnabled = [&files](const std::string& path) {
    return files.isDirectory(path) || platform::lastPathComponent(path) == kPortableSettingsFileName;
  };
  // Returning nullopt accepts the choice; a returned text refuses it and says why.
  request.validate = [&files](const std::string& path) -> std::optional<std::string> {
    if (portableSettingsFolderURL(files, path)) return std::nullopt;
    return WrenloftSettingsTransferError::configFileMissing().description();
  };
  return request;
}

// ---- Export ----

void WrenloftStore::exportPortableSettings() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  // Taken before the panel opens and kept as a local, so it can be tested afterwards without
  // touching a member of a store that may be gone.
  const WeakStoreReference weak = weakReference();
  const auto chosen = dialogs->runSavePanel(portableSettingsExportPanelRequest());
  // The panel's nested loop may have closed the window; only a living store goes on.
  if (!chosen || weak.expired()) return;
  // The folder is moved into the task, because the locals of this call are gone when it runs. The
  // task is handed the store instead of capturing `this`.
  postTask([folder = portableSettingsExportFolder(*chosen)](WrenloftStore& store) {
    try {
      store.writePortableSettingsFolder(folder);
    } catch (const std::exception& error) {
      if (store.environment().dialogs) {
        store.environment().dialogs->showAlert(std::string(kCouldNotExportSettingsTitle), error.what());
      }
      // A failed export leaves here, so the status never reports success after the alert.
      return;
    }
    store.statusMessage.set(std::u16string(kExportedStatus));
  });
}

// The steps depend on their order: check the target, create the folder, clear old background
// copies, copy the current one, and write the settings file last. The settings file can name the
// copy only once copying has succeeded. A failure is thrown to the caller.
void WrenloftStore::writePortableSettingsFolder(const std::string& folder) {
  platform::FileSystem& files = fileSystem();
  // An existing folder is reused and its other files stay; only something that is not a folder
  // stops the export.
  if (files.kind(folder) != platform::FileKind::none && !files.isDirectory(folder)) {
    throw WrenloftSettingsTransferError::configFolderIsFile();
  }
  files.createDirectory(folder, true);
  // An older background copy of another type must not stay beside the new one.
  for (const std::string& name : files.list(folder)) {
    // Compares the name without its extension, so an old copy is found whatever its image type,
    // and unrelated files are skipped.
    if (platform::deletingPathExtension(name) != kPortableBackgroundBaseName) continue;
    try {
      files.remove(platform::appendingPathComponent(folder, name));
    } catch (const std::exception&) {
      // A copy that stays is never named by the new settings file.
    }
  }
  const auto backgroundName = copyEditorBackgroundForExport(folder);
  const std::string bytes = encodePortableSettingsFile(makePortableSettingsFile(backgroundName));
  // Written atomically, so a reader finds either the previous settings file or the complete new
  // one, never half of it.
  files.writeAtomically(platform::appendingPathComponent(folder, kPortableSettingsFileName), bytes);
}

// Returns the bare file name, not a path, because import joins it to wherever the folder lies by
// then. It gives nullopt when there is no background to carry.
std::optional<std::string> WrenloftStore::copyEditorBackgroundForExport(const std::string& folder) {
  platform::FileSystem& files = fileSystem();
  const auto& path = editorBackgroundImagePath.peek();
  // A background whose file is gone is exported as none, without a word.
  if (!path || files.resolvedKind(*path) != platform::FileKind::regular) return std::nullopt;
  const std::string name = std::string(kPortableBackgroundBaseName) + "." + backgroundCopyExtension(*path);
  const std::string target = platform::appendingPathComponent(folder, name);
  // The clean-up before this call ignores files it could not remove, so an old copy may still be
  // in the way. Here a failed removal is not swallowed: it ends the export.
  if (files.kind(target) != platform::FileKind::none) files.remove(target);
  copyFileFollowingLinks(files, *path, target);
  return name;
}

// Takes the values from the live properties, not from the user defaults. The background's name
// comes in as a parameter, since the path the store holds means nothing on another machine.
WrenloftPortableSettingsFile WrenloftStore::makePortableSettingsFile(std::optional<std::string> backgroundFileName) const {
  WrenloftPortableSettingsFile file;
  file.schemaVersion = 1;
  auto& appearance = file.appearance;
  appearance.appearanceMode = appearanceMode.get();
  appearance.usesWindowTransparency = usesWindowTransparency.get();
  appearance.windowOpacity = windowOpacity.get();
  appearance.isAmbientFocusEnabled = isAmbientFocusEnabled.get();
  appearance.isShowingWhitespace = isShowingWhitespace.get();

  auto& editor = file.editor;
  editor.editorFontSize = editorFontSize.get();
  editor.editorFontChoice = editorFontChoice.get();
  editor.editorLineWidth = editorLineWidth.get();
  editor.editorUsesFullWidth = editorUsesFullWidth.get();
  editor.editorHorizontalPadding = editorHorizontalPadding.get();
  editor.editorVerticalPadding = editorVerticalPadding.get();
  editor.editorBackgroundOpacity = editorBackgroundOpacity.get();
  editor.editorBackgroundScale = editorBackgroundScale.get();
  editor.editorBackgroundOffsetX = editorBackgroundOffsetX.get();
  editor.editorBackgroundOffsetY = editorBackgroundOffsetY.get();
  editor.isCountdownEnabled = isCountdownEnabled.get();
  // Only the length is carried over; import works out the remaining seconds from it.
  editor.countdownDurationMinutes = countdownDurationMinutes.get();
  editor.isSpellCheckingEnabled = isSpellCheckingEnabled.get();
  editor.isGrammarCheckingEnabled = isGrammarCheckingEnabled.get();
  editor.isAutomaticSpellingCorrectionEnabled = isAutomaticSpellingCorrectionEnabled.get();
  editor.isSmartInsertDeleteEnabled = isSmartInsertDeleteEnabled.get();
  editor.isAutomaticQuoteSubstitutionEnabled = isAutomaticQuoteSubstitutionEnabled.get();
  editor.isAutomaticDashSubstitutionEnabled = isAutomaticDashSubstitutionEnabled.get();
  editor.isAutomaticLinkDetectionEnabled = isAutomaticLinkDetectionEnabled.get();
  editor.isAutomaticDataDetectionEnabled = isAutomaticDataDetectionEnabled.get();
  editor.isAutomaticTextReplacementEnabled = isAutomaticTextReplacementEnabled.get();

  auto& tools = file.writingTools;
  // Only Repeats is offered, so no other tool is carried over.
  tools.lastWritingReviewTool = WritingReviewTool::repeats;
  tools.writingReviewMode = writingReviewMode.get();
  tools.showsNamesInRepeatedLanguage = showsNamesInRepeatedLanguage.get();
  tools.proofreadRefreshDelaySeconds = proofreadRefreshDelaySeconds.get();
  tools.lineEditRefreshDelaySeconds = lineEditRefreshDelaySeconds.get();
  tools.isSplitsToolTestingEnabled = isSplitsToolTestingEnabled.get();

  auto& panes = file.panes;
  panes.isShowingPreview = isShowingPreview.get();
  panes.isShowingNotes = isShowingNotes.get();
  // One flag stands for whichever review pane is open; import answers it by opening Repeats.
  panes.isShowingWritingReview = isShowingAnyWritingReviewPane();
  panes.notesPaneWidth = notesPaneWidth.get();
  panes.notesFontSize = notesFontSize.get();
  panes.writingReviewPaneWidth = writingReviewPaneWidth.get();
  panes.repeatedLanguagePaneWidth = repeatedLanguagePaneWidth.get();
  panes.sentenceStructurePaneWidth = sentenceStructurePaneWidth.get();
  panes.clunkerFixerPaneWidth = clunkerFixerPaneWidth.get();

  // Actions are stored under their raw string, the form import passes to
  // resolveKeyboardShortcuts().
  for (const auto& [action, binding] : keyboardShortcuts.get()) file.keyboardShortcuts[std::string(toRaw(action))] = binding;
  file.editorBackgroundImageFileName = std::move(backgroundFileName);
  return file;
}

// ---- Import ----

void WrenloftStore::importPortableSettings() {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  const WeakStoreReference weak = weakReference();
  platform::FileSystem& files = fileSystem();
  const auto chosen = dialogs->runOpenPanel(portableSettingsImportPanelRequest(files));
  // An empty list means the panel was cancelled. The store is tested too, because it may have been
  // destroyed while the panel was open.
  if (chosen.empty() || weak.expired()) return;
  // The choice is resolved again although the panel validated it, since the file may have changed
  // and the folder is needed from here on.
  const auto folder = portableSettingsFolderURL(files, chosen.front());
  if (!folder) {
    dialogs->showAlert(std::string(kCouldNotImportSettingsTitle),
                       WrenloftSettingsTransferError::configFileMissing().description());
    return;
  }
  postTask([folder = *folder](WrenloftStore& store) { store.confirmAndImportPortableSettings(folder); });
}

void WrenloftStore::confirmAndImportPortableSettings(const std::string& folder) {
  platform::Dialogs* dialogs = environment_.dialogs;
  if (!dialogs) return;
  const platform::AlertRequest question{
      platform::AlertStyle::warning,
      std::string(kConfirmImportMessage),
      std::string(kConfirmImportInformative),
      {{std::string(kConfirmImportButton), platform::DialogButtonRole::accept},
       {platform::Dialogs::kCancelTitle, platform::DialogButtonRole::cancel}},
  };
  // The answer is the position of the pressed button in the list above. Import stands first, so 0
  // means go ahead and any other answer leaves the settings alone; reordering the buttons would
  // need a change here.
  if (dialogs->runAlert(question) != 0) return;
  try {
    // The status is set by the apply step itself, which keeps a failed background's message.
    readPortableSettingsFolder(folder);
  } catch (const std::exception& error) {
    dialogs->showAlert(std::string(kCouldNotImportSettingsTitle), error.what());
  }
}

// Does all checks before the first property changes: a missing settings file, content that cannot
// be decoded or a missing background throws while the current settings are still untouched.
void WrenloftStore::readPortableSettingsFolder(const std::string& folder) {
  platform::FileSystem& files = fileSystem();
  const std::string settingsPath = platform::appendingPathComponent(folder, kPortableSettingsFileName);
  if (files.kind(settingsPath) == platform::FileKind::none) throw WrenloftSettingsTransferError::configFileMissing();
  const WrenloftPortableSettingsFile file = decodePortableSettingsFile(files.read(settingsPath, kSettingsFileReadLimit));

  std::optional<std::string> background;
  if (const auto& name = file.editorBackgroundImageFileName) {
    // Only an entry of this very folder: a name that climbs out or names a path is refused.
    const std::string path = platform::appendingPathComponent(folder, *name);
    // The name is tested first, so "../photo.png" is refused without asking the file system about
    // it.
    if (!isPlainFileName(*name) || files.kind(path) == platform::FileKind::none) {
      throw WrenloftSettingsTransferError::backgroundImageMissing(*name);
    }
    background = path;
  }
  applyPortableSettings(file, background);
}

// Assigns the properties one after another, and their observers write the keys and run side
// effects as it goes. Nothing is rolled back, so the file and the background path must be checked
// before the call.
void WrenloftStore::applyPortableSettings(const WrenloftPortableSettingsFile& file,
                                          const std::optional<std::string>& backgroundPath) {
  const auto& appearance = file.appearance;
  appearanceMode.set(appearance.appearanceMode);
  usesWindowTransparency.set(appearance.usesWindowTransparency);
  // Clamped before the assignment, so followers of the property see only the final value. Leaving
  // it to numberSettingDidChange() would first announce the out-of-range number.
  windowOpacity.set(clampedNumber(&S::windowOpacity, appearance.windowOpacity));
  isAmbientFocusEnabled.set(appearance.isAmbientFocusEnabled);
  isShowingWhitespace.set(appearance.isShowingWhitespace);

  const auto& editor = file.editor;
  editorFontSize.set(clampedNumber(&S::editorFontSize, editor.editorFontSize));
  editorFontChoice.set(editor.editorFontChoice);
  editorLineWidth.set(clampedNumber(&S::editorLineWidth, editor.editorLineWidth));
  editorUsesFullWidth.set(editor.editorUsesFullWidth);
  editorHorizontalPadding.set(clampedNumber(&S::editorHorizontalPadding, editor.editorHorizontalPadding));
  editorVerticalPadding.set(clampedNumber(&S::editorVerticalPadding, editor.editorVerticalPadding));
  // The background's placement is clamped by its own observers.
  editorBackgroundOpacity.set(editor.editorBackgroundOpacity);
  editorBackgroundScale.set(editor.editorBackgroundScale);
  editorBackgroundOffsetX.set(editor.editorBackgroundOffsetX);
  editorBackgroundOffsetY.set(editor.editorBackgroundOffsetY);
  isCountdownEnabled.set(editor.isCountdownEnabled);
  {
    const CountSetting& row = countSetting(&S::countdownDurationMinutes);
    // The observer of a count setting writes the number as it is, so the range from the table row
    // has to be enforced here.
    countdownDurationMinutes.set(std::clamp(editor.countdownDurationMinutes, row.lowest, row.highest));
    // The countdown restarts at its full new length: 25 minutes give 1500 seconds.
    const std::int64_t seconds = countdownDurationMinutes.peek() * 60;
    if (countdownRemainingSeconds.peek() != seconds) countdownRemainingSeconds.set(seconds);
  }
  isSpellCheckingEnabled.set(editor.isSpellCheckingEnabled);
  isGrammarCheckingEnabled.set(editor.isGrammarCheckingEnabled);
  isAutomaticSpellingCorrectionEnabled.set(editor.isAutomaticSpellingCorrectionEnabled);
  isSmartInsertDeleteEnabled.set(editor.isSmartInsertDeleteEnabled);
  isAutomaticQuoteSubstitutionEnabled.set(editor.isAutomaticQuoteSubstitutionEnabled);
  isAutomaticDashSubstitutionEnabled.set(editor.isAutomaticDashSubstitutionEnabled);
  isAutomaticLinkDetectionEnabled.set(editor.isAutomaticLinkDetectionEnabled);
  isAutomaticDataDetectionEnabled.set(editor.isAutomaticDataDetectionEnabled);
  isAutomaticTextReplacementEnabled.set(editor.isAutomaticTextReplacementEnabled);

  const auto& tools = file.writingTools;
  writingReviewMode.set(tools.writingReviewMode);
  showsNamesInRepeatedLanguage.set(tools.showsNamesInRepeatedLanguage);
  // Clamped by their observers.
  proofreadRefreshDelaySeconds.set(tools.proofreadRefreshDelaySeconds);
  lineEditRefreshDelaySeconds.set(tools.lineEditRefreshDelaySeconds);
  isSplitsToolTestingEnabled.set(tools.isSplitsToolTestingEnabled);
  // Only Repeats is offered: the file's last tool is not used.
  lastWritingReviewTool.set(WritingReviewTool::repeats);

  const auto& panes = file.panes;
  isShowingPreview.set(panes.isShowingPreview);
  isShowingNotes.set(panes.isShowingNotes);
  // The width setters clamp and write the key themselves, so the raw value from the file can be
  // passed on.
  setNotesPaneWidth(panes.notesPaneWidth);
  notesFontSize.set(clampedNumber(&S::notesFontSize, panes.notesFontSize));
  setWritingReviewPaneWidth(panes.writingReviewPaneWidth);
  setRepeatedLanguagePaneWidth(panes.repeatedLanguagePaneWidth);
  setSentenceStructurePaneWidth(panes.sentenceStructurePaneWidth);
  setClunkerFixerPaneWidth(panes.clunkerFixerPaneWidth);
  if (panes.isShowingWritingReview) {
    showWritingReviewTool(WritingReviewTool::repeats, true);
  } else {
    closeWritingReviewPanes(true);
  }

  // The bindings are assigned first, because the save and the notice after it take no arguments
  // and rely on what the store holds.
  keyboardShortcuts.set(resolveKeyboardShortcuts(file.keyboardShortcuts, allAppShortcutActions()));
  saveKeyboardShortcuts();
  // The quick-capture hot key must follow an imported binding now, not at the next launch.
  postKeyboardShortcutsChanged();

  // Starts as true because only opening an image can fail here; removing the background reports no
  // result.
  bool backgroundApplied = true;
  if (backgroundPath) {
    backgroundApplied = importEditorBackground(*backgroundPath);
  } else {
    // A file that names no background clears the current one, as the confirmation announced that
    // the background settings would be replaced.
    removeEditorBackground();
  }
  // Called directly, so the mode is applied without the loading check that
  // appearanceModeDidChange() makes.
  applyAppearanceMode();
  // A background that could not be opened or saved keeps its own message: the import did not
  // bring everything over.
  if (backgroundApplied) statusMessage.set(std::u16string(kImportedStatus));
}

}  // namespace wrenloft
