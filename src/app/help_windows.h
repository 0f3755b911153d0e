#pragma once

#include <memory>

#include "app/help_menu.h"
#include "app/help_window.h"
#include "app/markdown_resource_window.h"

namespace wrenloft {

inline constexpr std::u16string_view kWhatsNewTitle = u"What's New";
inline constexpr std::string_view kWhatsNewResource = "WhatsNew";
inline constexpr std::u16string_view kOpenSourceNoticesTitle = u"Open Source Notices";
inline constexpr std::string_view kOpenSourceNoticesResource = "OpenSourceNotices";

// What the Help menu opens: the help window, "What's New" and the open-source notices. The
// application keeps one for the whole process.
class ApplicationHelpWindows final : public HelpWindows {
 public:
  ApplicationHelpWindows(const platform::Resources& resources, const platform::FileSystem& fileSystem, platform::Desktop* desktop)
      : help_(resources, fileSystem, desktop), resourceWindows_(resources, fileSystem) {}

  void showHelp() override { help_.show(); }
  void showMarkdownResource(const std::u16string& title, const std::string& resourceName) override {
    resourceWindows_.show(title, resourceName);
  }
  void showWhatsNew() { resourceWindows_.show(std::u16string(kWhatsNewTitle), std::string(kWhatsNewResource)); }
  void showOpenSourceNotices() {
    resourceWindows_.show(std::u16string(kOpenSourceNoticesTitle), std::string(kOpenSourceNoticesResource));
  }

  // The windows follow the application's light or dark look.
  void setDark(bool dark) { resourceWindows_.setDark(dark); }

  WrenloftHelpWindowController& help() { return help_; }
  MarkdownResourceWindows& resourceWindows() { return resourceWindows_; }

 private:
  WrenloftHelpWindowController help_;
  MarkdownResourceWindows resourceWindows_;
};

}  // namespace wrenloft
