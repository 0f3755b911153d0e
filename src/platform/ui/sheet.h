#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSize>

#include "platform/ui/binding.h"
#include "platform/ui/store_qt_bridge.h"

class QWidget;

namespace wrenloft::platform {

// A window-modal sheet over a window's content: shown while its binding reads true, taken
// down when it reads false; closing it by any means (Escape, its own buttons, the window
// manager) writes false back. The content is made each time the sheet opens.
class Sheet final : public QObject {
 public:
  using ContentFactory = std::function<QWidget*(QWidget* parent)>;

  // `fixedSize`: the sheet's size; none: the content's own.
  Sheet(QWidget* host, StoreQtBridge& bridge, Binding<bool> isPresented, ContentFactory content,
        std::optional<QSize> fixedSize = std::nullopt);
  ~Sheet() override;

  // The shown sheet, none while closed.
  QDialog* dialog() const { return dialog_; }

 private:
  void present();
  void dismiss();

  QWidget* host_;
  Binding<bool> isPresented_;
  ContentFactory content_;
  std::optional<QSize> fixedSize_;
  QPointer<QDialog> dialog_;
};

}  // namespace wrenloft::platform
