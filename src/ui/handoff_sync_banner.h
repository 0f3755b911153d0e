#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/handoff_sidecar.h"
#include "ui/floating_banner.h"

class QLabel;
class QPushButton;

namespace wrenloft {

// The banner's message: who sent the newer draft and when, and whether this computer changed too.
std::u16string handoffBannerMessage(const WrenloftHandoffPrompt& prompt);
std::u16string handoffBannerTitle(const WrenloftHandoffPrompt& prompt);

// The banner floated over the top of the writing window while another machine's newer draft
// waits: a symbol, the title and message, and the decisions. It holds no logic: each button
// calls the action it was given. A conflict also offers to save this machine's draft.
class HandoffSyncBanner final : public FloatingBanner {
 public:
  struct Actions {
    std::function<void()> pull;
    std::function<void()> keepMine;
    std::function<void()> saveLocalCopy;
    std::function<void()> showDetails;
  };
  HandoffSyncBanner(Actions actions, QWidget* parent = nullptr);

  void setPrompt(const WrenloftHandoffPrompt& prompt);
  void setDarkAppearance(bool dark);
  // The buttons shown, left to right.
  std::vector<QPushButton*> buttons() const;
  const QLabel& messageLabel() const { return *message_; }
  const QLabel& titleLabel() const { return *title_; }
  const QLabel& symbolLabel() const { return *symbol_; }

  static constexpr int kSymbolSide = 18;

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
};

}  // namespace wrenloft
