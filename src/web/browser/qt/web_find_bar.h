#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QWebEnginePage;

namespace wrenloft {

namespace platform {
class Icons;
}

// Finding in the open page: a field whose text the page highlights as it is typed, the active
// match's place among all of them, the previous and next match (Return, Shift+Return) and Done
// (Escape), which clears the highlights and gives the keyboard back to the page.
class WebFindBar final : public QWidget {
 public:
  static constexpr const char* kPlaceholder = "Find in Page";
  static constexpr const char* kNoMatches = "No matches";

  WebFindBar(const platform::Icons& icons, QWidget* parent);

  // Shows the bar over `page` with the field's text selected and the keyboard in it.
  void open(QWebEnginePage* page, QWidget* pageView);
  // Hides the bar; the page's highlights go and the page view takes the keyboard back when the
  // bar had it.
  void close();
  void find(bool backward);
  void refreshIcons(const QColor& tint);

  QLineEdit* field() const { return field_; }
  // "2 of 5", "No matches" or nothing before a search.
  QString matchesText() const;

 private:
  void showResult(int active, int matches);

  const platform::Icons& icons_;
  QPointer<QWebEnginePage> page_;
  QPointer<QWidget> pageView_;
  QLineEdit* field_ = nullptr;
  QLabel* matches_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* done_ = nullptr;
};

}  // namespace wrenloft
