#pragma once

#include <memory>

#include <QPointer>

#include "app/menu_bar.h"
#include "app/wrenloft_commands.h"
#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/ui/clipboard.h"

class QMenuBar;

namespace wrenloft {

class WrenloftApp;

// The application's menu bar over its command sets: what the window puts at its top.
class ApplicationMenus {
 public:
  struct Options {
    platform::Dialogs* dialogs = nullptr;
    HelpWindows* help = nullptr;
    std::function<void()> quit;
    std::function<void()> toggleFullScreen;
    std::function<void()> about;
    // Where the Debug menu's switch is read.
    platform::EnvLookup environment = platform::Env::processLookup();
  };

  ApplicationMenus(WrenloftApp& app, QMenuBar* bar, Options options);
  ~ApplicationMenus();
  ApplicationMenus(const ApplicationMenus&) = delete;
  ApplicationMenus& operator=(const ApplicationMenus&) = delete;

  WrenloftCommands& commands() { return commands_; }
  BrowserKeyboardFocus& browser() { return browser_; }
  MenuBar& menuBar() { return *menuBar_; }

 private:
  BrowserKeyboardFocus browser_;
  platform::QtClipboard clipboard_;
  platform::SteadyClock clock_;
  WrenloftCommands commands_;
  std::unique_ptr<WrenloftDebugCommands> debug_;
  QPointer<MenuBar> menuBar_;
};

}  // namespace wrenloft
