#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "model/handoff_sidecar.h"

class QLabel;
class QPainter;
class QPushButton;

namespace wrenloft {

// The banner's message: who sent the newer draft and when, and whether this computer changed too.
std::u16string handoffBannerMessage(const WrenloftHandoffPrompt& prompt);
std::u16string handoffBannerTitle(const WrenloftHandoffPrompt& prompt);

// The body every banner floated over the writing window draws inside `widget` (which keeps
// room around it for its shadow): the paper, mostly opaque, with a soft shadow and a hairline.
void paintFloatingBannerBody(QPainter& painter, const QRect& widget, bool dark);
// The margins of a floating banner's content inside its widget: the body's padding plus the
// room for the shadow.
inline constexpr int kFloatingBannerMargins[4] = {14 + 12, 10 + 6, 14 + 12, 10 + 18};

// The banner floated over the top of the writing window while another machine's newer draft
// waits: a symbol, the title and message, and the decisions. It holds no logic: each button
// calls the action it was given. A conflict also offers to save this machine's draft.
class HandoffSyncBanner final : public QWidget {
 public:
  struct Actions {
    std::function<void()> pull;
    std::function<void()> keepMine;
    std::function<void()> saveLocalCopy;
    std::function<void()> showDetails;
  };
  static constexpr int kMaximumWidth = 760;

  HandoffSyncBanner(Actions actions, QWidget* parent = nullptr);

  void setPrompt(const WrenloftHandoffPrompt& prompt);
  void setDarkAppearance(bool dark);
  // The buttons shown, left to right.
  std::vector<QPushButton*> buttons() const;
  const QLabel& messageLabel() const { return *message_; }
  const QLabel& titleLabel() const { return *title_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Actions actions_;
  QLabel* symbol_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* details_ = nullptr;
  QPushButton* saveCopy_ = nullptr;
  QPushButton* keep_ = nullptr;
  QPushButton* load_ = nullptr;
  bool isConflict_ = false;
  bool dark_ = false;
};

}  // namespace wrenloft
