/*
 * Builds the banner's two texts from a handoff prompt and lays out the symbol, the text column and
 * the four decision buttons. The constructor leaves the texts and the symbol empty, so setPrompt()
 * has to run before the banner has anything to say. setPrompt() stores whether the prompt is a
 * conflict and then runs setDarkAppearance(), which picks the symbol and its tint from that flag.
 */
#include "ui/handoff_sync_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/format/date_text.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"

namespace wrenloft {

std::u16string handoffBannerTitle(const WrenloftHandoffPrompt& prompt) {
  return prompt.isConflict ? u"Draft Syncing conflict" : u"Draft Syncing update";
}

std::u16string handoffBannerMessage(const WrenloftHandoffPrompt& prompt) {
  // For a device labelled Studio this reads "A newer draft from Studio is available from" and the
  // date; a conflict then ends in ", and this computer also changed.", an update in a full stop.
  return u"A newer draft from " + prompt.sidecar.deviceLabel() + u" is available from " +
         platform::formattedDateShortTime(prompt.sidecar.updatedAt) +
         (prompt.isConflict ? u", and this computer also changed." : u".");
}

HandoffSyncBanner::HandoffSyncBanner(Actions actions, QWidget* parent)
    : FloatingBanner(parent), actions_(std::move(actions)) {
  symbol_ = new QLabel(this);
  row().addWidget(symbol_);
  auto* text = new QVBoxLayout();
  text->setSpacing(3);
  title_ = plainLabel(13, true);
  message_ = plainLabel(12, false);
  // Wrapped onto as many lines as it needs: a long device name must not cut the message off.
  message_->setWordWrap(true);
  text->addWidget(title_);
  text->addWidget(message_);
  row().addLayout(text, 1);
  row().addSpacing(8);
  details_ = new QPushButton(QStringLiteral("Details"), this);
  saveCopy_ = new QPushButton(QStringLiteral("Save Local Copy"), this);
  keep_ = new QPushButton(QStringLiteral("Keep Current Draft"), this);
  load_ = new QPushButton(QStringLiteral("Load Newer Draft"), this);
  load_->setDefault(true);
  for (QPushButton* button : {details_, saveCopy_, keep_, load_}) row().addWidget(button);
  // The returned lambda refers to the function object inside actions_ instead of copying it, so
  // pass members here, not temporaries. An empty function makes the click do nothing.
  auto call = [](const std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  QObject::connect(details_, &QPushButton::clicked, this, call(actions_.showDetails));
  QObject::connect(saveCopy_, &QPushButton::clicked, this, call(actions_.saveLocalCopy));
  QObject::connect(keep_, &QPushButton::clicked, this, call(actions_.keepMine));
  QObject::connect(load_, &QPushButton::clicked, this, call(actions_.pull));
}

void HandoffSyncBanner::setPrompt(const WrenloftHandoffPrompt& prompt) {
  isConflict_ = prompt.isConflict;
  title_->setText(platform::toQString(handoffBannerTitle(prompt)));
  message_->setText(platform::toQString(handoffBannerMessage(prompt)));
  saveCopy_->setVisible(prompt.isConflict);
  // Run again with the look unchanged, because the symbol and its tint also depend on isConflict_,
  // set above.
  setDarkAppearance(isDark());
}

std::vector<QPushButton*> HandoffSyncBanner::buttons() const {
  std::vector<QPushButton*> shown;
  for (QPushButton* button : {details_, saveCopy_, keep_, load_}) {
    // isHidden() is the button's own state; isVisible() would be false for all four while the
    // banner is off screen.
    if (!button->isHidden()) shown.push_back(button);
  }
  return shown;
}

void HandoffSyncBanner::setDarkAppearance(bool dark) {
  auto tint = [](QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  };
  const QColor ink = platform::toQColor(platform::ThemeColors::editorInk(), dark);
  QColor secondary = ink;
  secondary.setAlphaF(0.62f);
  const QColor symbolTint =
      isConflict_ ? QColor(255, 149, 0) : platform::toQColor(platform::ThemeColors::accent(), dark);
  // The tint is painted into the pixmap, so a change of look or of conflict state needs a new one.
  symbol_->setPixmap(barIcons().pixmap(isConflict_ ? "exclamationmark.triangle.fill" : "arrow.triangle.2.circlepath",
                                       kSymbolSide, symbolTint, devicePixelRatioF()));
  tint(title_, ink);
  tint(message_, secondary);
  setDark(dark);
}

}  // namespace wrenloft
