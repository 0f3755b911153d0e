#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/print_inline_markdown.h"

class QTextLayout;

namespace wrenloft::platform {

// Text made of styled runs (strong, emphasis, code, strikethrough, links), wrapped to the
// widget's width and drawn with QTextLayout: never parsed as HTML.
class RunsText final : public QWidget {
  Q_OBJECT
 public:
  explicit RunsText(QWidget* parent = nullptr);
  ~RunsText() override;

  void setRuns(std::vector<InlineMarkdownSpan> runs);
  const std::vector<InlineMarkdownSpan>& runs() const { return runs_; }
  // The visible text of all runs.
  std::u16string plainText() const;
  void setTextFont(const QFont& font);
  void setTextColor(const QColor& color);
  void setLinkColor(const QColor& color);
  // Extra points between lines.
  void setLineSpacing(double spacing);
  void setLinkHandler(std::function<void(const std::u16string&)> handler) { linkHandler_ = std::move(handler); }
  // Hands the link at `point` (widget coordinates) to the handler; false when there is none.
  bool activateLinkAt(QPointF point);
  // The centre of the first character of the first run that links to `url`, if any.
  std::optional<QPointF> pointOfLink(const std::u16string& url);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double layOut(double width) const;

  std::vector<InlineMarkdownSpan> runs_;
  QFont font_;
  QColor color_;
  QColor linkColor_ = QColor(41, 107, 217);
  double lineSpacing_ = 0;
  std::function<void(const std::u16string&)> linkHandler_;
  mutable std::unique_ptr<QTextLayout> layout_;
  mutable double laidWidth_ = -1;
  mutable double laidHeight_ = 0;
};

}  // namespace wrenloft::platform
