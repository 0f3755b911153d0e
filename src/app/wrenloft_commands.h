#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/help_menu.h"
#include "app/menu_model.h"
#include "model/editor_commands.h"
#include "model/keyboard_shortcut.h"
#include "platform/core/env.h"
#include "platform/core/observation_registrar.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/clipboard.h"
#include "store/store_property.h"

namespace wrenloft {

class WrenloftStore;
class WrenloftUpdater;
class WrenloftWorkspace;
struct WrenloftWindowSessionRecord;

// The browser's hold on the keyboard as the menus see it. Until a browser reports it, the
// browser never holds the keyboard.
class BrowserKeyboardFocus {
 public:
  virtual ~BrowserKeyboardFocus() = default;
  // Asked by the guarded commands at the moment they run.
  virtual bool browserOwnsKeyboardFocus() const { return hasKeyboardFocus.peek(); }

  platform::ObservationRegistrar& registrar() { return registrar_; }

 private:
  platform::ObservationRegistrar registrar_;

 public:
  // Observed by the menus: while true the Markdown menu is dimmed.
  StoreProperty<bool> hasKeyboardFocus{registrar_, "hasKeyboardFocus", false};
};


struct WrenloftCommandsServices {
  WrenloftUpdater* updater = nullptr;
  // The updater's not-configured alert.
  platform::Dialogs* dialogs = nullptr;
  // None: the browser never holds the keyboard.
  BrowserKeyboardFocus* browser = nullptr;
  // None: the help items are dimmed.
  HelpWindows* help = nullptr;
  // The platform's standard items that act on the window and the application.
  std::function<void()> quit;
  std::function<void()> toggleFullScreen;
  std::function<void()> about;
};

// Menu titles with an ellipsis: three full stops everywhere, except "Clear All Markers…".
inline constexpr std::u16string_view kNoRecentDocuments = u"No Recent Documents";
inline constexpr std::u16string_view kClearMenu = u"Clear Menu";
inline constexpr std::u16string_view kUnsavedSuffix = u" (Unsaved)";
inline constexpr std::u16string_view kStartingSpeechStatus = u"Starting speech.";
inline constexpr std::u16string_view kStoppingSpeechStatus = u"Stopping speech.";
inline constexpr std::u16string_view kTextSizeResetStatus = u"Editor text reset to 18 pt.";
inline constexpr double kDefaultEditorFontSize = 18;

// The application's command sets: the File, Edit, View, Markdown, Document, Writing and Help
// menus. They keep no state: each build asks the workspace for the focused store and reads
// what it shows from it, and every action asks again when it runs. The reads are observed, so
// a bar that tracks them while building knows when to build again.
class WrenloftCommands {
 public:
  WrenloftCommands(WrenloftWorkspace& workspace, WrenloftCommandsServices services);

  // The menus in bar order.
  std::vector<Menu> body();
  Menu fileMenu();
  Menu editMenu();
  Menu viewMenu();
  Menu markdownMenu();
  Menu documentMenu();
  Menu writingMenu();
  Menu helpMenu();
  std::vector<MenuItem> openRecentItems();

  // The focused store, read so that a change of focus or of the sessions is observed.
  WrenloftStore* focusedStore();
  // The binding an item's key is made from: the focused store's, else the default table's,
  // else an unassigned one.
  AppKeyBinding shortcut(AppShortcutAction action);

  void withFocusedStore(const std::function<void(WrenloftStore&)>& operation);
  // As withFocusedStore, unless the browser holds the keyboard at this moment.
  void withEditorFocusedStore(const std::function<void(WrenloftStore&)>& operation);
  void requestEditorTextCommand(EditorTextCommand::Kind kind);
  void requestMarkdownCommand(MarkdownCommand command);
  bool browserOwnsKeyboardFocus() const;

  void checkForUpdates();
  void printDocument();
  void showSettings();
  void showSavedCopies();
  void resetEditorTextSize();
  void toggleWritingReview();
  void copyCurrentMarkerText();

  WrenloftWorkspace& workspace() { return workspace_; }
  const WrenloftCommandsServices& services() const { return services_; }

 private:
  MenuItem remappable(std::u16string title, std::string symbol, AppShortcutAction action,
                      std::function<void()> perform);
  MenuItem storeToggle(std::u16string title, StoreProperty<bool> WrenloftStore::*property);
  std::u16string recentEntryTitle(const WrenloftWindowSessionRecord& record);

  WrenloftWorkspace& workspace_;
  WrenloftCommandsServices services_;
};

// The "Debug" menu: the latency inspector and the diagnostic reports of the focused session.
class WrenloftDebugCommands {
 public:
  using ReportBuilder = std::function<std::u16string(const WrenloftStore&)>;
  struct Reports {
    std::function<void(WrenloftStore&)> clearLatency;
    ReportBuilder latency;
    ReportBuilder fontLatencyProbe;
    ReportBuilder markdownStyling;
    ReportBuilder scrollMutation;
    ReportBuilder startupTiming;
  };

  // `clipboard` receives the copied reports; a report left empty copies an empty text.
  WrenloftDebugCommands(WrenloftCommands& commands, platform::Clipboard& clipboard, Reports reports);

  Menu body();
  void openLatencyInspector();
  // Clears the clipboard, puts the report on it and shows `status` when there is one.
  void copyReportToPasteboard(const ReportBuilder& builder, std::u16string_view status);

 private:
  WrenloftCommands& commands_;
  platform::Clipboard& clipboard_;
  Reports reports_;
};

// The bar's menus in order: the command sets' menus, with "Debug" after "Writing" when given.
std::vector<Menu> menuBarMenus(WrenloftCommands& commands, WrenloftDebugCommands* debug);

// Whether the Debug menu is installed: WRENLOFT_DIAGNOSTICS is set, not empty and not "0".
bool isDebugMenuInstalled(const platform::EnvLookup& lookup);

}  // namespace wrenloft
