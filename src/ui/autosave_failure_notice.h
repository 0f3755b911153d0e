#pragma once

#include <QWidget>

class QLabel;

namespace wrenloft {

// The notice floated over the top of the writing window while the session's autosave fails: a
// warning symbol and the store's text (which document, and why). It stays until a write
// succeeds; the writer can keep typing under it.
class AutosaveFailureNotice final : public QWidget {
 public:
  static constexpr int kMaximumWidth = 760;

  explicit AutosaveFailureNotice(QWidget* parent = nullptr);

  void setText(const QString& text);
  void setDarkAppearance(bool dark);
  const QLabel& messageLabel() const { return *message_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* symbol_ = nullptr;
  QLabel* message_ = nullptr;
  bool dark_ = false;
};

}  // namespace wrenloft
