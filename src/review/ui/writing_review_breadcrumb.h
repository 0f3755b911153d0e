#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>
#include <QWidget>

#include "platform/text/color.h"
#include "ui/dark_appearance_pane.h"

namespace wrenloft {

class ReviewLabel;

inline constexpr std::u16string_view kNoHeadingAboveCursor = u"No heading above cursor";

// The breadcrumb's text: the title of the nearest Markdown heading above `location`, or "No
// heading above cursor". Reads the text in place.
QString writingReviewBreadcrumbText(std::u16string_view text, std::int64_t location);

// The heading strip under the tab bar: a scope icon, the "Area" chip, the heading (one line, cut
// at the end, whole in its help text) and, when there is one, a status chip with a dot in
// `statusTint`.
class WritingReviewBreadcrumb final : public QWidget, public DarkAppearancePane {
 public:
  explicit WritingReviewBreadcrumb(QWidget* parent = nullptr);
  void setContent(const QString& text, std::optional<QString> statusText, platform::Color statusTint);
  const QString& text() const { return text_; }
  const std::optional<QString>& statusText() const { return statusText_; }
  const platform::Color& statusTint() const { return statusTint_; }
  ReviewLabel* textLabel() const { return label_; }
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutLabel();
  int areaChipWidth() const;
  int statusChipWidth() const;

  ReviewLabel* label_;
  QString text_;
  std::optional<QString> statusText_;
  platform::Color statusTint_;
  bool dark_ = false;
};

}  // namespace wrenloft
