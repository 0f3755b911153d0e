/*
 * Asks for a name and an address and hands them to the session as a new pin. The address alone
 * decides whether the pin can be added: each edit of it sets the add button's state, and addPin()
 * relies on that state instead of checking the address again. An empty name does not block it.
 */
#include "web/browser/qt/web_pin_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "web/browser/web_companion_session.h"
#include "web/browser/website_address.h"

namespace wrenloft {

WebPinSheet::WebPinSheet(WebCompanionSession& session, const QString& title, const QString& address, QWidget* parent)
    : QDialog(parent, Qt::Sheet), session_(session) {
  setObjectName("web.pinSheet");
  setWindowTitle("Pin a Website");
  setFixedWidth(360);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  auto* heading = new QLabel("Pin a Website", this);
  QFont bold = heading->font();
  bold.setWeight(QFont::DemiBold);
  heading->setFont(bold);
  column->addWidget(heading);
  name_ = new QLineEdit(title, this);
  name_->setObjectName("web.pinSheet.name");
  name_->setPlaceholderText("Name");
  address_ = new QLineEdit(address, this);
  address_->setObjectName("web.pinSheet.address");
  address_->setPlaceholderText("Website address");
  column->addWidget(name_);
  column->addWidget(address_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton("Cancel", this);
  // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take Return
  // from the add button.
  cancel->setAutoDefault(false);
  add_ = new QPushButton("Add Pin", this);
  add_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(add_);
  column->addLayout(buttons);
  auto refresh = [this] { add_->setEnabled(normalizedWebsiteAddress(address_->text().toStdString()).has_value()); };
  // The field got its address before the connection below exists, so the first state is set by
  // hand.
  refresh();
  connect(address_, &QLineEdit::textChanged, this, refresh);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(add_, &QPushButton::clicked, this, [this] { addPin(); });
}

void WebPinSheet::addPin() {
  // Return reaches the default button even while it is off.
  if (!add_->isEnabled()) return;
  // The session gets the address as typed; the normalized form serves only as the test for the
  // button.
  session_.addPin(name_->text().toStdString(), address_->text().toStdString());
  accept();
}

}  // namespace wrenloft
