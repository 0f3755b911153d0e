#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "model/editor_font_choice.h"
#include "platform/core/background_executor.h"
#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"
#include "platform/markdown/markdown_document.h"
#include "ui/markdown_preview_text.h"
#include "ui/preview_scroll_synchronizer.h"

class QLabel;
class QPushButton;
class QStackedLayout;

namespace wrenloft {

namespace platform {
class Desktop;
class MarkdownView;
class ScrollView;
class LatestWinsWorker;
}  // namespace platform

class WrenloftStore;

// What the owner hands the preview each time it is drawn.
struct MarkdownPreviewInputs {
  std::u16string markdown;
  double fontSize = 18;
  double lineSpacing = 5;
  EditorFontChoice fontChoice;
  MarkdownPreviewLayout layout = MarkdownPreviewLayout::editorMatched;
  double lineWidth = 760;
  bool usesFullWidth = false;
  double horizontalPadding = 48;
  double verticalPadding = 0;
  double viewportProgress = 0;
  bool operator==(const MarkdownPreviewInputs&) const = default;
};

// The Markdown source rendered as formatted text: paused above a size limit until the writer
// asks for an opening excerpt, parsed off the main thread (the newest text wins), swapped in on
// the main thread and kept scrolled to the editor's position.
class MarkdownPreviewPane final : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    platform::MainQueue& queue;
    // Times the parse; the media clock in the application, a manual clock in tests.
    const platform::Clock& clock;
    // Where the parse runs; the pane keeps a newest-wins worker of its own when none is given.
    platform::BackgroundExecutor* parser = nullptr;
    // Opens clicked http, https and mailto links; none leaves links inert.
    platform::Desktop* desktop = nullptr;
    // Whether the event being handled is the writer in the preview; the application's event
    // monitor when none is given.
    std::function<bool(const QWidget* scrollView)> isUserScrolling;
  };

  MarkdownPreviewPane(Services services, QWidget* parent = nullptr);
  ~MarkdownPreviewPane() override;

  // The owner draws the pane again with fresh inputs; the pane's own state survives.
  void setInputs(MarkdownPreviewInputs inputs);
  const MarkdownPreviewInputs& inputs() const { return inputs_; }
  void setRecordScrollMutationEvent(std::function<void(const std::string&)> record) { record_ = std::move(record); }
  // Each new parse duration, in milliseconds.
  void setOnMarkdownParsed(std::function<void(double)> onParsed) { onParsed_ = std::move(onParsed); }
  void setDark(bool dark);

  // "Render Opening Preview".
  void renderOpeningPreview();

  bool isPaused() const { return paused_; }
  bool rendersLargePreviewExcerpt() const { return rendersExcerpt_; }
  // The notice over the rendered text; empty when none is shown.
  std::u16string noticeText() const;
  // The normalised text last swapped into the renderer.
  const std::u16string& renderedMarkdown() const { return normalized_; }
  int parseToken() const { return parseToken_; }
  double parsedDuration() const { return parsedDuration_; }

  platform::ScrollView& scrollView() { return *scrollView_; }
  platform::MarkdownView& markdownView() { return *view_; }
  PreviewScrollSynchronizer& synchronizer() { return synchronizer_; }
  QPushButton& renderButton() { return *renderButton_; }
  const QLabel& pausedSymbol() const { return *pausedSymbol_; }
  const QLabel& pausedTitle() const { return *pausedTitle_; }
  const QLabel& pausedExplanation() const { return *pausedExplanation_; }
  const QLabel& noticeSymbol() const { return *noticeSymbol_; }
  const QLabel& noticeLabel() const { return *noticeLabel_; }

 private:
  void paintLabels();
  void refresh(bool viewportChanged);
  void showPaused();
  void showRendered(bool stateChanged);
  void scheduleParse();
  void setParsedDuration(double duration);
  void openLink(const std::u16string& url);
  void record(const std::string& line) const;

  Services services_;
  std::unique_ptr<platform::LatestWinsWorker> ownParser_;
  MarkdownPreviewInputs inputs_;
  bool hasInputs_ = false;
  bool paused_ = false;
  bool shownOnce_ = false;
  bool rendersExcerpt_ = false;
  int parseToken_ = 0;
  double parsedDuration_ = 0;
  std::u16string normalized_;
  // The text and excerpt choice of the latest parse started.
  std::u16string parsedMarkdown_;
  bool parsedExcerpt_ = false;
  std::function<void(const std::string&)> record_;
  std::function<void(double)> onParsed_;
  QStackedLayout* stack_ = nullptr;
  QWidget* pausedPage_ = nullptr;
  QLabel* pausedSymbol_ = nullptr;
  QLabel* pausedTitle_ = nullptr;
  QLabel* pausedExplanation_ = nullptr;
  QPushButton* renderButton_ = nullptr;
  QWidget* renderedPage_ = nullptr;
  QWidget* noticeRow_ = nullptr;
  QLabel* noticeSymbol_ = nullptr;
  QLabel* noticeLabel_ = nullptr;
  bool dark_ = false;
  platform::ScrollView* scrollView_ = nullptr;
  platform::MarkdownView* view_ = nullptr;
  PreviewScrollSynchronizer synchronizer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The writer surface's inputs for the preview, read from the store: the live text, the editor's
// font and layout settings and its viewport position.
MarkdownPreviewInputs previewInputsFromStore(const WrenloftStore& store);

// Keeps a preview in step with a store: fresh inputs on the turn after any property it reads
// changes.
class MarkdownPreviewStoreBinding {
 public:
  MarkdownPreviewStoreBinding(MarkdownPreviewPane& pane, WrenloftStore& store, platform::MainQueue& queue);
  ~MarkdownPreviewStoreBinding();
  // Reads the store now (also after a change of the live body, which is not observed).
  void refresh();

 private:
  MarkdownPreviewPane& pane_;
  WrenloftStore& store_;
  platform::MainQueue& queue_;
  platform::ObservationRegistrar::Subscription changes_;
  bool scheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wrenloft
