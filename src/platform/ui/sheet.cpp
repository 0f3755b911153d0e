/*
 * Drives a modal dialog from a boolean binding. The bridge reruns the tracked render when the
 * binding's value changes, and the render compares it with dialog_ to open or close. A close by
 * the user travels the other way, through the finished signal into the binding.
 */
#include "platform/ui/sheet.h"

#include <QDialog>
#include <QVBoxLayout>

namespace wrenloft::platform {

Sheet::Sheet(QWidget* host, StoreQtBridge& bridge, Binding<bool> isPresented, ContentFactory content,
             std::optional<QSize> fixedSize)
    : QObject(host),
      host_(host),
      isPresented_(std::move(isPresented)),
      content_(std::move(content)),
      fixedSize_(fixedSize) {
  bridge.track(this, [this] {
    const bool wanted = isPresented_();
    if (wanted && !dialog_) present();
    if (!wanted && dialog_) dismiss();
  });
}

Sheet::~Sheet() { dismiss(); }

void Sheet::present() {
  auto* dialog = new QDialog(host_->window());
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  if (content_) {
    if (QWidget* content = content_(dialog)) {
      layout->addWidget(content);
      // The sheet's own window is named after what it shows.
      if (!content->windowTitle().isEmpty()) dialog->setWindowTitle(content->windowTitle());
    }
  }
  if (fixedSize_) dialog->setFixedSize(*fixedSize_);
  dialog_ = dialog;
  QObject::connect(dialog, &QDialog::finished, this, [this, dialog] {
    if (dialog_ != dialog) return;
    // Cleared before the write, so a render that follows finds no dialog to dismiss.
    dialog_ = nullptr;
    isPresented_.write(false);
  });
  dialog->open();
}

void Sheet::dismiss() {
  QDialog* dialog = dialog_;
  if (dialog == nullptr) return;
  // Taken down by the model: nothing to write back.
  dialog_ = nullptr;
  // Closing a shown dialog emits finished; cutting the connection first keeps that from writing
  // false to the binding.
  QObject::disconnect(dialog, &QDialog::finished, this, nullptr);
  dialog->close();
}

}  // namespace wrenloft::platform
