#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/help_document.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace wrenloft {

namespace platform {
class Desktop;
class FileSystem;
class Resources;
class RunsText;
}  // namespace platform

inline constexpr std::u16string_view kHelpWindowTitle = u"Wrenloft Help";

// The help window's content: the topic list on the left and the current topic's page.
class WrenloftHelpView final : public QWidget {
  Q_OBJECT
 public:
  WrenloftHelpView(HelpDocument document, platform::Desktop* desktop, QWidget* parent = nullptr);

  const HelpDocument& document() const { return document_; }
  // The selected topic when some topic has its id, else the first topic.
  const HelpTopic& currentTopic() const;
  void selectTopic(const std::u16string& id);
  // A "help" link selects its topic (true); an unknown topic does nothing (false); any other
  // link goes to the desktop (false).
  bool openLink(const std::u16string& url);

  const std::vector<QPushButton*>& topicButtons() const { return topicButtons_; }
  // Every text run of the current page, in order: the intro, then each section's blocks.
  const std::vector<platform::RunsText*>& pageTexts() const { return pageTexts_; }
  QScrollArea& topicList() const { return *topicList_; }
  QScrollArea& page() const { return *page_; }

 private:
  void rebuildPage();
  void refreshTopicButtons();
  platform::RunsText* makeText(const std::u16string& text, double size, bool secondary, double spacing);

  HelpDocument document_;
  platform::Desktop* desktop_;
  std::optional<std::u16string> selectedTopicID_;
  std::vector<QPushButton*> topicButtons_;
  std::vector<platform::RunsText*> pageTexts_;
  QScrollArea* topicList_ = nullptr;
  QScrollArea* page_ = nullptr;
};

// The one help window: built with a freshly read help file on first use and after each close,
// brought forward with its current topic while it exists.
class WrenloftHelpWindowController {
 public:
  WrenloftHelpWindowController(const platform::Resources& resources, const platform::FileSystem& fileSystem,
                               platform::Desktop* desktop);
  ~WrenloftHelpWindowController();

  void show();
  QWidget* window() const { return window_; }
  WrenloftHelpView* view() const;

 private:
  const platform::Resources& resources_;
  const platform::FileSystem& fileSystem_;
  platform::Desktop* desktop_;
  QPointer<QWidget> window_;
};

}  // namespace wrenloft
