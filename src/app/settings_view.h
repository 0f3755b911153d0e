#pragma once

#include <array>
#include <functional>
#include <string_view>

#include <QWidget>

#include "app/native_editor_font_picker.h"
#include "platform/ui/refresh_coalescer.h"
#include "platform/ui/store_qt_bridge.h"

class QAbstractButton;
class QPushButton;
class QScrollArea;

namespace wrenloft {

namespace platform {
class CalmWheel;
class Dialogs;
class MainQueue;
}  // namespace platform

class WrenloftStore;

// The sidebar entries of the settings sheet, in sidebar order.
enum class SettingsPage { general, webBrowser, keyboard, advanced };
inline constexpr std::array<SettingsPage, 4> kAllSettingsPages = {SettingsPage::general, SettingsPage::webBrowser,
                                                                   SettingsPage::keyboard, SettingsPage::advanced};
std::string_view toRaw(SettingsPage page);
std::u16string_view title(SettingsPage page);
// The symbol beside the title.
std::string_view systemImage(SettingsPage page);

// What the pages work with: the store, the view's tracking of it, the main queue for questions
// asked on the next turn, the dialogs and the sheet's font picker.
struct SettingsContext {
  WrenloftStore& store;
  platform::StoreQtBridge& bridge;
  platform::MainQueue& queue;
  platform::Dialogs* dialogs;
  NativeEditorFontPicker& fontPicker;
};

// The settings sheet: "Settings" with "Done" above a sidebar of pages and the selected page.
// Every control binds a store setting, which applies and persists at once; "Done" only takes
// the sheet down. Made anew for each presentation, so it opens on General with an idle font
// picker.
class SettingsView final : public QWidget {
 public:
  static constexpr QSize kSize{760, 680};

  struct Services {
    platform::Dialogs* dialogs = nullptr;
    // The Web Browser page; none: a placeholder.
    std::function<QWidget*(QWidget* parent)> webBrowserPage;
    bool dark = false;
  };

  SettingsView(WrenloftStore& store, Services services, QWidget* parent = nullptr);
  ~SettingsView() override;

  SettingsPage selectedPage() const { return selected_; }
  void selectPage(SettingsPage page);
  QWidget* pageContent() const { return page_; }
  QAbstractButton* sidebarRow(SettingsPage page) const { return rows_[size_t(page)]; }
  QPushButton* doneButton() const { return done_; }
  NativeEditorFontPicker& fontPicker() { return fontPicker_; }
  platform::StoreQtBridge& bridge() { return bridge_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makePage(SettingsPage page);
  void dismiss();

  WrenloftStore& store_;
  Services services_;
  platform::RefreshCoalescer coalescer_;
  platform::StoreQtBridge bridge_;
  NativeEditorFontPicker fontPicker_;
  SettingsPage selected_ = SettingsPage::general;
  QPushButton* done_ = nullptr;
  std::array<QAbstractButton*, 4> rows_{};
  QScrollArea* scroll_ = nullptr;
  platform::CalmWheel* calmWheel_ = nullptr;
  QWidget* page_ = nullptr;
  QObject* fontFollower_ = nullptr;
};

// The General and Advanced pages (settings_general_page.cpp, settings_advanced_page.cpp).
QWidget* makeGeneralSettingsPage(SettingsContext& context);
QWidget* makeAdvancedSettingsPage(SettingsContext& context);

}  // namespace wrenloft
