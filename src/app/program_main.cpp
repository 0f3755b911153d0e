#include "app/program_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>

#include "app/about_window.h"
#include "app/app_window.h"
#include "app/application_menus.h"
#include "app/application_services.h"
#include "app/help_windows.h"
#include "app/saved_copies_view.h"
#include "app/settings_view.h"
#include "app/wrenloft_app.h"
#include "app/zen_menu_bar.h"
#include "ui/latency/latency_inspector_panel.h"
#include "ui/preview_pane_host.h"
#include "ui/quick_capture_panel.h"
#include "ui/root_view.h"
#include "ui/writer_bottom_bar.h"
#include "ui/zen_mode_status_hud.h"
#include "persistence/word_suggestion_client.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/app/single_instance.h"
#include "platform/core/worker_pool.h"
#include "platform/desktop/qt/qt_desktop.h"
#include "platform/dictionary/dictionary.h"
#include "platform/fs/app_paths.h"
#include "platform/fs/resources.h"
#include "platform/fs/temporary_files.h"
#include "platform/hotkey/xcb/xcb_global_hot_keys.h"
#include "platform/speech/qt/qt_speech_synthesizer.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/icons.h"
#include "platform/web/qt/qt_content_controller.h"
#include "platform/web/qt/qt_web_engine.h"
#include "platform/web/qt/web_engine_graphics.h"
#include "platform/web/qt/web_engine_start.h"
#include "app/shortcuts.h"
#include "review/ui/review_tool_pane_makers.h"
#include "review/ui/writing_review_pane_factory.h"
#include "store/wrenloft_store.h"
#include "platform/ui/qt_window_facade.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/qt/application_state.h"
#include "web/browser/qt/application_browser.h"
#include "web/browser/qt/web_browser_settings_section.h"
#include "web/browser/qt/web_companion_pane.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {
namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal) {
  const char byte = char(signal);
  [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

int program_main(const CommandLine& commandLine) {
  // The engine leaves its pages out of the accessibility tree unless told at its start.
  platform::prepareWebEngineEnvironment();
  // The browser's OpenGL context waits for the browser: most sessions never show it.
  platform::deferWebEngineGraphics();
  ToolkitArguments toolkitArguments(commandLine);
  QApplication application(toolkitArguments.argc(), toolkitArguments.argv());
  QApplication::setApplicationName("Wrenloft");
  // The launcher entry's name: a Wayland shell pairs the window with its entry and icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.brambleoakworks.wrenloft"));
  QApplication::setApplicationVersion(applicationVersion());
  QApplication::setWindowIcon(applicationIcon());
  QApplication::setQuitOnLastWindowClosed(false);

  const std::vector<std::string> documents = platform::SingleInstance::documentPaths(commandLine.documents);

  platform::SingleInstance instance(platform::SingleInstance::defaultFolder());
  if (!instance.claim()) {
    return instance.sendToRunningInstance(documents) ? 0 : 1;
  }

  const platform::AppPaths paths;
  // Before anything of ours is read or written: what interrupted writes of an earlier run left.
  platform::sweepApplicationFolders(paths);

  ApplicationServices services(paths.supportDirectory(), paths.defaultsFile());
  WorkspaceEnvironment environment = services.workspaceEnvironment();
  environment.requestQuit = [] {
    QMetaObject::invokeMethod(qApp, [] { qApp->closeAllWindows(); }, Qt::QueuedConnection);
  };
  platform::JsonFileDefaults& defaults = services.defaults();
  platform::QtMainQueue& queue = services.queue();

  // Quick capture: the global key and the program in front come from X11; elsewhere the key is
  // never registered (the log says so) and the panel stays closed.
  platform::XcbGlobalHotKeys hotKeys;
  platform::XcbFrontmostApplications frontmostApplications;
  const platform::Icons panelIcons;
  environment.globalHotKeys = &hotKeys;
  environment.frontmostApplications = &frontmostApplications;
  environment.makeQuickCapturePanel = [&services, &panelIcons]() -> std::unique_ptr<QuickCapturePanel> {
    return std::make_unique<QuickCapturePanelWindow>(services.dialogs(), panelIcons, &services.appearance());
  };

  // The browser: one session for the application, made with the workspace and kept by it.
  const platform::Resources resources;
  platform::QtDesktop& desktop = services.desktop();
  const platform::SystemWallClock browserClock;
  platform::WorkerPool browserWorkers(2, "wl-browser");
  // The floating video player is a tool window of the document window that shows the browser.
  platform::QtWebEngine webEngine([](const platform::WindowHandle& window) -> QWidget* {
    const auto* facade = dynamic_cast<const platform::QtWindowFacade*>(&window);
    return facade != nullptr ? facade->widget() : nullptr;
  });
  const platform::QtWebExtensionSupport webExtensions;
  auto browsers = std::make_shared<ApplicationBrowserFactory>(ApplicationBrowserFactory::Services{
      .mainQueue = &queue,
      .background = &browserWorkers,
      .fileSystem = &platform::localFileSystem(),
      .wallClock = &browserClock,
      .resources = &resources,
      .engine = &webEngine,
      .extensions = &webExtensions,
      .isApplicationActive = qtApplicationIsActive,
      .openExternal = [&desktop](const std::string& address) { return desktop.openUrl(address); },
      .browserDirectory = paths.browserDirectory(),
      .profileDirectory = paths.browserProfileDirectory(),
      .cacheDirectory = paths.browserCacheDirectory()});
  environment.browserSessions = browsers;
  WrenloftApp::Hooks hooks;
  hooks.checkBlockingUpdates = [&browsers] {
    if (ApplicationBrowser* browser = browsers->browser()) browser->coordinator()->checkForUpdates(false);
  };
  hooks.flushBrowserHistory = [&browsers](double timeout) {
    ApplicationBrowser* browser = browsers->browser();
    if (browser && browser->session()->hasHistory()) browser->session()->history().flushSynchronously(timeout);
  };

  WrenloftApp app([&environment] { return std::make_unique<WrenloftWorkspace>(environment, true); }, {},
                  std::move(hooks));
  app.appDelegate().openURLs(documents);

  const platform::SteadyClock previewClock;
  RootView::Services rootServices{&queue, nullptr, true, std::make_shared<platform::QtSpeechSynthesizer>()};
  // One inspector window for every writing window; each session shows its own figures in it.
  auto inspectorPanel = std::make_shared<QtLatencyInspectorPanel>();
  inspectorPanel->setDarkAppearance(services.appearance().isDark());
  QObject::connect(&services.appearance(), &platform::Appearance::darkChanged, &services.appearance(),
                   [panel = std::weak_ptr<QtLatencyInspectorPanel>(inspectorPanel)](bool dark) {
                     if (auto inspector = panel.lock()) inspector->setDarkAppearance(dark);
                   });
  rootServices.inspectorPanel = inspectorPanel;
  rootServices.panes.preview = makePreviewPaneFactory({queue, previewClock, nullptr, &desktop, {}});
  rootServices.panes.outlineReference = makeOutlinePaneFactory({queue, previewClock, nullptr, &desktop, {}});
  const platform::Icons browserIcons;
  // The surface hands the pane the window's colour scheme.
  rootServices.panes.browser = [&app, &browsers, &queue, &services, &browserIcons](WrenloftStore& store,
                                                                                 QWidget* parent) -> QWidget* {
    app.workspace();
    ApplicationBrowser* browser = browsers->browser();
    if (browser == nullptr) return nullptr;
    WrenloftStore* owner = &store;
    auto* pane = new WebCompanionPane({.session = browser->session(),
                                       .coordinator = browser->coordinator(),
                                       .queue = &queue,
                                       .dialogs = &services.dialogs(),
                                       .icons = &browserIcons,
                                       .close = [owner] { owner->toggleWebCompanion(); }},
                                      parent);
    return pane;
  };
  auto browserSettings = [&app, &browsers, &queue, &services, &browserClock](QWidget* parent) -> QWidget* {
    app.workspace();
    ApplicationBrowser* browser = browsers->browser();
    if (browser == nullptr) return nullptr;
    return new WebBrowserSettingsSection({browser->session(), browser->coordinator(), &queue, &services.dialogs(),
                                          &services.desktop(), &browserClock},
                                         parent);
  };
  // The review column: Repeats with the desktop's dictionary (none here), the online word
  // suggestions on the shared workers, and the clipboard its Copy buttons write to.
  platform::QtClipboard clipboard;
  WritingReviewPaneServices reviewServices;
  reviewServices.queue = &queue;
  reviewServices.repeats.repeats.utilities = std::make_shared<RepeatOccurrenceRoutines>();
  reviewServices.repeats.repeats.dictionary = platform::makeSystemDictionary();
  reviewServices.repeats.repeats.wordClient = makeWordSuggestionClient(defaults);
  reviewServices.repeats.repeats.executor = &platform::WorkerPool::shared();
  reviewServices.repeats.clipboard = &clipboard;
  // Proofread, Flow and Splits, shown only when the store makes their tool active; Proofread's
  // numbered cards answer the keys the menus' own mapping gives.
  addProofreadFlowSplitsPaneMakers(reviewServices.tools, {keyCombination, shortcutText});
  rootServices.panes.writingReview = makeWritingReviewPaneFactory(std::move(reviewServices));
  // Both sheets show the focused session's store, the one whose root view presents them.
  rootServices.settingsContent = [&app, &services, browserSettings](QWidget* parent) -> QWidget* {
    WrenloftStore* store = app.focusedStore();
    if (store == nullptr) return new QWidget(parent);
    return new SettingsView(*store, {&services.dialogs(), browserSettings, services.appearance().isDark()}, parent);
  };
  rootServices.savedCopiesContent = [&app, &services](QWidget* parent) -> QWidget* {
    WrenloftStore* store = app.focusedStore();
    if (store == nullptr) return new QWidget(parent);
    return new SavedCopiesView(*store, services.appearance().isDark(), parent);
  };
  // The zen controls' window: the active window, else the main one; only the main window goes
  // full screen.
  AppWindow* mainWindow = nullptr;
  const BottomBarServices barServices{&queue, &services.dialogs(), [&mainWindow] {
                                        return mainWindow ? platform::WeakWindowHandle(mainWindow->facade())
                                                          : platform::WeakWindowHandle();
                                      }};
  rootServices.panes.bottomBar = makeBottomBarFactory(barServices);
  rootServices.panes.zenStatus = makeZenStatusFactory(barServices);
  AppWindow window(app, std::move(rootServices), &services.appearance());
  mainWindow = &window;
  bool terminating = false;
  bool launching = true;
  // Typing still waiting for its publish reaches the store before a quit saves the sessions:
  // the quit decision and every session's persisting take the editor's text first.
  window.quitRequested = [&] {
    if (terminating) return true;
    if (!app.appDelegate().applicationShouldTerminate()) return false;
    terminating = true;
    QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    return true;
  };
  ApplicationHelpWindows helpWindows(resources, platform::localFileSystem(), &desktop);
  helpWindows.setDark(services.appearance().isDark());
  QObject::connect(&services.appearance(), &platform::Appearance::darkChanged, &window,
                   [&helpWindows](bool dark) { helpWindows.setDark(dark); });
  auto* menuBar = new QMenuBar(&window);
  window.layout()->setMenuBar(menuBar);
  ApplicationMenus menus(app, menuBar,
                         {.dialogs = &services.dialogs(),
                          .help = &helpWindows,
                          .quit = [&window] { window.close(); },
                          .toggleFullScreen = [&window] { window.setWindowState(window.windowState() ^ Qt::WindowFullScreen); },
                          .about = [&window] { makeAboutBox(&window)->open(); }});
  new ZenMenuBar(menuBar, app.workspace());

  // The menus dim what the browser's page should receive while the browser holds the keyboard.
  platform::ObservationRegistrar::Subscription browserFocus;
  app.workspace();
  if (ApplicationBrowser* browser = browsers->browser()) {
    WebCompanionSession* session = browser->session().get();
    browserFocus = session->registrar().observeChanges(
        [session, &menus](platform::ObservationPhase phase, platform::PropertyId property) {
          if (phase == platform::ObservationPhase::didChange && property == "hasKeyboardFocus") {
            menus.browser().hasKeyboardFocus.set(session->hasKeyboardFocus());
          }
        });
  }

  QObject::connect(&instance, &platform::SingleInstance::openRequested, &window,
                   [&](const std::vector<std::string>& paths) {
                     app.appDelegate().openURLs(paths);
                     window.raise();
                     window.activateWindow();
                   });

  // Leaving the active state saves every session; the phase at launch only sets the start.
  auto reportPhase = [&app](Qt::ApplicationState state) {
    app.scenePhaseChanged(state == Qt::ApplicationActive     ? ScenePhase::active
                          : state == Qt::ApplicationInactive ? ScenePhase::inactive
                                                             : ScenePhase::background);
  };
  reportPhase(QGuiApplication::applicationState());
  QObject::connect(&application, &QGuiApplication::applicationStateChanged, &window, reportPhase);
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] {
    app.willTerminate();
    defaults.flush();
  });
  // Logging out: the same steps, without prompts.
  QObject::connect(&application, &QGuiApplication::commitDataRequest, [&](QSessionManager&) {
    app.willTerminate();
    defaults.flush();
  });

  // SIGTERM and SIGHUP end the application through the same will-terminate steps.
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, [&] {
      char byte = 0;
      while (::read(signalPipe[0], &byte, 1) > 0) {
      }
      terminating = true;
      // Before the main loop runs, a prompt of the launch has a loop of its own, which quit()
      // leaves alone: the prompt is cancelled, as Escape would, and the quit waits for the loop.
      if (launching) {
        QWidget* closed = nullptr;
        while (QWidget* prompt = QApplication::activeModalWidget()) {
          // A prompt without a way to cancel it refuses to close: it stays for the writer.
          if (prompt == closed) break;
          prompt->close();
          closed = prompt;
        }
        return;
      }
      QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
  }

  window.showContent();
  window.show();
  window.raise();
  // A signal that came while a prompt of the launch (a document opened in place of an unsaved
  // draft) ran cancelled it; the quit comes as the main loop starts.
  launching = false;
  if (terminating) QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
  return QApplication::exec();
}

}  // namespace wrenloft
