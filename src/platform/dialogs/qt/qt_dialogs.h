#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs/dialogs.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace wrenloft::platform {

// The application's dialogs on Qt Widgets: QMessageBox alerts with plain-text labels and the
// non-native QFileDialog (so delegates work and tests can drive it), which never asks about
// overwriting itself.
class QtDialogs final : public Dialogs {
 public:
  // `parent` gives the window the dialogs are modal to; it may return null.
  explicit QtDialogs(std::function<QWidget*()> parent = {});

  size_t runAlert(const AlertRequest& request) override;
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  std::vector<std::string> runOpenPanel(const OpenPanelRequest& request) override;

  // The dialogs as they are shown, before they run (the tests inspect them).
  static std::unique_ptr<QMessageBox> makeAlertBox(const AlertRequest& request, QWidget* parent);
  static std::unique_ptr<QFileDialog> makeSavePanel(const SavePanelRequest& request, const std::string& directory,
                                                    QWidget* parent);
  static std::unique_ptr<QFileDialog> makeOpenPanel(const OpenPanelRequest& request, const std::string& directory,
                                                    QWidget* parent);

  // The index of `clicked` among the request's buttons (0 when it is none of them).
  static size_t buttonIndex(const QMessageBox& box, const void* clicked);

 private:
  QWidget* parentWidget() const;
  std::string startDirectory(const std::string& requested) const;

  std::function<QWidget*()> parent_;
  std::string lastDirectory_;
};

}  // namespace wrenloft::platform
