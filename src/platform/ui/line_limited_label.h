#pragma once

#include <QLabel>
#include <QString>

class QFont;

namespace wrenloft::platform {

// `text` wrapped at `width` over at most `lines` lines, the last one cut with an ellipsis.
QString elidedToLines(const QString& text, const QFont& font, int width, int lines);

// A plain-text label shown on at most a given number of lines, the last one cut with an ellipsis
// when the text needs more; one line never wraps and may shrink to nothing. Screen readers hear
// the whole text.
class LineLimitedLabel final : public QLabel {
 public:
  explicit LineLimitedLabel(int maximumLines, QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return fullText_; }
  int maximumLines() const { return maximumLines_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void refreshText();
  int linesHeight(int lines) const;

  int maximumLines_;
  QString fullText_;
};

}  // namespace wrenloft::platform
