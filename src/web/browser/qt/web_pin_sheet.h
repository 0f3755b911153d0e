#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace wrenloft {

class WebCompanionSession;

// "Pin a Website": a name and an address; "Add Pin" (the default button) stays off until the
// address is a web address, then adds the pin and closes the sheet.
class WebPinSheet final : public QDialog {
 public:
  WebPinSheet(WebCompanionSession& session, const QString& title, const QString& address, QWidget* parent);

  QLineEdit* nameField() const { return name_; }
  QLineEdit* addressField() const { return address_; }
  QPushButton* addButton() const { return add_; }

 private:
  void addPin();

  WebCompanionSession& session_;
  QLineEdit* name_ = nullptr;
  QLineEdit* address_ = nullptr;
  QPushButton* add_ = nullptr;
};

}  // namespace wrenloft
