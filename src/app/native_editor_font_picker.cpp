/*
 * Carries font changes between a chooser window and the store it was presented for. While
 * presented, changeFont writes the chooser's font to the store and syncSelectedFont shows the
 * stored font in the chooser. Every ending runs through letGo, which drops the store pointer and
 * the focus watch.
 */
#include "app/native_editor_font_picker.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QSignalBlocker>
#include <QWidget>

#include "editor/editor_fonts.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

NativeEditorFontPicker::NativeEditorFontPicker(QObject* parent) : QObject(parent) {}

NativeEditorFontPicker::~NativeEditorFontPicker() {
  // Quietly: the views listening are going with the sheet.
  const QSignalBlocker quiet(this);
  close();
  // The QPointer is null if the chooser was already destroyed, and deleting null does nothing.
  delete chooser_;
}

void NativeEditorFontPicker::present(WrenloftStore& store) {
  if (!settingsWindow_ || !settingsWindow_->isVisible()) return;
  close();
  // The chooser is kept between presentations, so its signals are connected once for each chooser
  // made.
  if (!chooser_) {
    static const platform::FontCatalog catalog;
    chooser_ = new platform::FontPicker(catalog, settingsWindow_);
    connect(chooser_, &platform::FontPicker::closed, this, [this] { letGo(); });
    connect(chooser_, &platform::FontPicker::fontChanged, this,
            [this](const platform::FontDescriptor& font) { changeFont(font); });
  }
  store_ = &store;
  presented_ = true;
  focusAtPresent_ = settingsWindow_->focusWidget();
  // A control of the sheet taking the keyboard ends the presentation, as the chooser's own
  // window lies outside the sheet's.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (presented_ && now && now != focusAtPresent_ && settingsWindow_ && settingsWindow_->isAncestorOf(now)) {
      close();
    }
  });
  // Must follow the setting of store_ and presented_, without which the sync returns early.
  syncSelectedFont(store);
  emit presentedChanged(true);
  chooser_->show();
  chooser_->raise();
  chooser_->activateWindow();
}

void NativeEditorFontPicker::syncSelectedFont(WrenloftStore& store) {
  if (!presented_ || store_ != &store || !chooser_) return;
  chooser_->setSelectedFont(resolveFont(store.editorFontChoice.peek(), store.editorFontSize.peek()));
}

void NativeEditorFontPicker::changeFont(const platform::FontDescriptor& font) {
  if (!presented_ || store_ == nullptr) return;
  WrenloftStore& store = *store_;
  store.editorFontChoice.set(matchingFont(font));
  // NaN needs its own test because std::clamp would pass it through. Otherwise 8 becomes 12 and 90
  // becomes 72.
  const double size = std::isnan(font.pixelSize) ? kMinimumSize : std::clamp(font.pixelSize, kMinimumSize, kMaximumSize);
  store.editorFontSize.set(size);
  syncSelectedFont(store);
}

void NativeEditorFontPicker::close() {
  if (!presented_) return;
  // Hiding the chooser reports its closing, which lets go; letting go again finds nothing.
  if (chooser_ && chooser_->isVisible()) chooser_->hide();
  letGo();
}

void NativeEditorFontPicker::letGo() {
  if (!presented_) return;
  disconnect(focusWatch_);
  store_ = nullptr;
  presented_ = false;
  // Sent last, so a listener already sees isPresented() as false.
  emit presentedChanged(false);
}

}  // namespace wrenloft
