#pragma once

#include "ui/floating_banner.h"

class QLabel;

namespace wrenloft {

// The notice floated over the top of the writing window while the session's autosave fails: a
// warning symbol and the store's text (which document, and why). It stays until a write
// succeeds; the writer can keep typing under it.
class AutosaveFailureNotice final : public FloatingBanner {
 public:
  explicit AutosaveFailureNotice(QWidget* parent = nullptr);

  void setText(const QString& text);
  void setDarkAppearance(bool dark);
  const QLabel& messageLabel() const { return *message_; }

 private:
  QLabel* symbol_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace wrenloft
