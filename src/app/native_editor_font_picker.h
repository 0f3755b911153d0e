#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "platform/text/font_descriptor.h"
#include "platform/ui/font_picker.h"

class QWidget;

namespace wrenloft {

class WrenloftStore;

// Ties the font chooser window to the store's editor font while the writer uses it from the
// settings sheet. There is no shared font panel on this desktop: the picker opens its own
// chooser over the sheet's window and turns each change into the matching font choice and a
// size clamped to the editor's range. It lets go when the chooser closes, the sheet goes, or a
// control of the sheet takes the keyboard focus. One per presentation of the settings sheet.
class NativeEditorFontPicker final : public QObject {
  Q_OBJECT
 public:
  static constexpr double kMinimumSize = 12;
  static constexpr double kMaximumSize = 72;

  explicit NativeEditorFontPicker(QObject* parent = nullptr);
  ~NativeEditorFontPicker() override;

  bool isPresented() const { return presented_; }
  // The settings sheet's window; the chooser opens over it and only while it is shown.
  void setSettingsWindow(QWidget* window) { settingsWindow_ = window; }
  QWidget* settingsWindow() const { return settingsWindow_; }

  // Opens the chooser on the store's font; an earlier presentation ends first, so pressing
  // twice leaves one. Nothing happens without a shown settings window.
  void present(WrenloftStore& store);
  // Shows the store's current font in the chooser, when presented for that store.
  void syncSelectedFont(WrenloftStore& store);
  // Closes the chooser if presented and lets go of the store.
  void close();
  // A change from the chooser: the choice the font stands for, then its size in 12…72 (a
  // size that is no number is 12); the chooser then shows what was stored.
  void changeFont(const platform::FontDescriptor& font);

  platform::FontPicker* chooser() const { return chooser_; }

 signals:
  void presentedChanged(bool presented);

 private:
  void letGo();

  QPointer<QWidget> settingsWindow_;
  WrenloftStore* store_ = nullptr;
  QPointer<platform::FontPicker> chooser_;
  // The sheet control that held the focus when the chooser opened (the font menu's button,
  // which gets it back as its menu closes); only another control's focus ends the presentation.
  QPointer<QWidget> focusAtPresent_;
  QMetaObject::Connection focusWatch_;
  bool presented_ = false;
};

}  // namespace wrenloft
