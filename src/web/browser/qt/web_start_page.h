#pragma once

#include <functional>
#include <memory>

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace wrenloft {

namespace platform {
class Icons;
}

class WebCompanionSession;

// What the browser shows while no page is open: a web search with the chosen engine, the two
// quick links, the pinned websites and the way to add a pin. It reads the session's pins and
// search engine; the search text is its own and survives page loads.
class WebStartPage final : public QWidget {
 public:
  static constexpr const char* kYouTubeAddress = "https://www.youtube.com/";
  static constexpr const char* kChatGptAddress = "https://chatgpt.com/";

  WebStartPage(WebCompanionSession& session, const platform::Icons& icons, std::function<void()> addPin,
               QWidget* parent = nullptr);

  // Reads the session again (its pins and search engine).
  void refresh();
  void setDarkAppearance(bool dark);

  QLineEdit* searchField() const { return search_; }
  QToolButton* searchButton() const { return searchButton_; }
  // Searches for the field's text with the chosen engine (an address too is searched for) and
  // drops the field's focus.
  void search();

 private:
  void rebuildPins();

  WebCompanionSession& session_;
  const platform::Icons& icons_;
  std::function<void()> addPin_;
  QLineEdit* search_ = nullptr;
  QToolButton* searchButton_ = nullptr;
  QLabel* engine_ = nullptr;
  QWidget* pinsBlock_ = nullptr;
  QVBoxLayout* pinRows_ = nullptr;
  std::vector<std::pair<std::string, std::string>> shownPins_;
  bool dark_ = false;
};

}  // namespace wrenloft
