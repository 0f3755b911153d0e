/*
 * Renders Markdown text as a scrolling preview, or shows a paused page with a button when the text
 * is too long to render unasked. Inputs come in through setInputs(), and refresh() picks the page;
 * the rendered page gets its theme and insets at once, while parsing runs on a worker and its
 * result returns through the main queue. A rising token and a liveness flag discard results that
 * are out of date or arrive after destruction. A binding class feeds the pane from the store,
 * folding bursts of property changes into one refresh.
 */
#include "ui/markdown_preview_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/editor_fonts.h"
#include "platform/core/latest_wins_worker.h"
#include "platform/desktop/desktop.h"
#include "platform/fonts/font_metrics.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/ui/event_monitor.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"

namespace wrenloft {

MarkdownPreviewPane::MarkdownPreviewPane(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), synchronizer_(services_.queue, services_.clock) {
  // Without a parser from the caller the pane makes and owns one; a given parser is only borrowed.
  if (services_.parser == nullptr) {
    ownParser_ = std::make_unique<platform::LatestWinsWorker>("wl-preview-parse");
    services_.parser = ownParser_.get();
  }
  applyPaneSurface(this, false);
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  // Paused state: a column at the top leading corner inside a scroll view.
  auto* pausedScroll = new QScrollArea;
  pausedScroll->setWidgetResizable(true);
  pausedScroll->setFrameShape(QFrame::NoFrame);
  pausedPage_ = new QWidget;
  auto* paused = new QVBoxLayout(pausedPage_);
  paused->setContentsMargins(38, 30, 38, 30);
  paused->setSpacing(12);
  pausedTitle_ = new QLabel(platform::toQString(kPreviewPausedTitle));
  pausedTitle_->setTextFormat(Qt::PlainText);
  pausedExplanation_ = new QLabel(platform::toQString(kPreviewPausedExplanation));
  pausedExplanation_->setTextFormat(Qt::PlainText);
  pausedExplanation_->setWordWrap(true);
  renderButton_ = new QPushButton(platform::toQString(kPreviewRenderExcerptButton));
  renderButton_->setDefault(true);
  connect(renderButton_, &QPushButton::clicked, this, [this] { renderOpeningPreview(); });
  pausedSymbol_ = new QLabel;
  paused->addWidget(pausedSymbol_);
  paused->addWidget(pausedTitle_);
  paused->addWidget(pausedExplanation_);
  paused->addSpacing(4);
  paused->addWidget(renderButton_, 0, Qt::AlignLeft);
  paused->addStretch(1);
  pausedScroll->setWidget(pausedPage_);
  // Added first, so this page has stack index 0 and the rendered one index 1; showPaused() and
  // showRendered() rely on that order.
  stack_->addWidget(pausedScroll);

  // Rendered state: the notice row over the rendered text.
  renderedPage_ = new QWidget;
  auto* rendered = new QVBoxLayout(renderedPage_);
  rendered->setContentsMargins(0, 0, 0, 0);
  rendered->setSpacing(0);
  noticeRow_ = new QWidget;
  auto* notice = new QHBoxLayout(noticeRow_);
  notice->setContentsMargins(38, 10, 38, 10);
  notice->setSpacing(10);
  noticeSymbol_ = new QLabel;
  noticeLabel_ = new QLabel;
  noticeLabel_->setTextFormat(Qt::PlainText);
  noticeLabel_->setFont(systemFontOfSize(13, 500));
  // A narrow pane wraps the notice rather than cutting it.
  noticeLabel_->setWordWrap(true);
  notice->addWidget(noticeSymbol_, 0, Qt::AlignTop);
  notice->addWidget(noticeLabel_, 1);
  noticeRow_->hide();
  rendered->addWidget(noticeRow_);
  scrollView_ = new platform::ScrollView;
  scrollView_->setFrameShape(QFrame::NoFrame);
  scrollView_->setFocusPolicy(Qt::StrongFocus);
  view_ = new platform::MarkdownView(*scrollView_);
  view_->setLinkHandler([this](const std::u16string& url) { openLink(url); });
  rendered->addWidget(scrollView_, 1);
  stack_->addWidget(renderedPage_);

  if (!services_.isUserScrolling) {
    services_.isUserScrolling = [](const QWidget* scrollView) {
      return platform::isUserScrollingIn(platform::EventMonitor::shared().currentEvent(), scrollView);
    };
  }
  synchronizer_.setScrollTarget(
      &scrollView_->clipView(), [this] { return services_.isUserScrolling(scrollView_); },
      [this] { scrollView_->reflectScrolledClipView(); });
  paintLabels();
}

// A parse result still in the queue sees the cleared flag and returns without touching the pane.
// The synchronizer is dismantled while its scroll view still exists, since Qt deletes child
// widgets only in the base destructor.
MarkdownPreviewPane::~MarkdownPreviewPane() {
  *alive_ = false;
  synchronizer_.dismantle();
}

void MarkdownPreviewPane::setDark(bool dark) {
  dark_ = dark;
  applyPaneSurface(this, dark);
  view_->setDark(dark);
  paintLabels();
}

// The symbols, the explanation and the notice in the secondary colour, the paused title in the
// primary one, for the current scheme.
void MarkdownPreviewPane::paintLabels() {
  const QColor primary = platform::toQColor(platform::ThemeColors::editorInk(), dark_);
  const QColor secondary = platform::toQColor(secondaryLabelColor(), dark_);
  const qreal ratio = devicePixelRatioF();
  const auto tint = [](QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  };
  pausedSymbol_->setPixmap(barIcons().pixmap("doc.text.magnifyingglass", 28, secondary, ratio));
  tint(pausedTitle_, primary);
  tint(pausedExplanation_, secondary);
  renderButton_->setIcon(barIcons().icon("play.fill", renderButton_->palette().color(QPalette::ButtonText)));
  noticeSymbol_->setPixmap(barIcons().pixmap("exclamationmark.triangle", 13, secondary, ratio));
  tint(noticeLabel_, secondary);
}

void MarkdownPreviewPane::setInputs(MarkdownPreviewInputs inputs) {
  // Compared before inputs_ is overwritten; the first inputs count as a viewport change whatever
  // their value.
  const bool viewportChanged = !hasInputs_ || inputs.viewportProgress != inputs_.viewportProgress;
  if (hasInputs_ && inputs == inputs_) return;
  inputs_ = std::move(inputs);
  hasInputs_ = true;
  // A text back at or below the limit drops the excerpt choice, so it has to be made anew if the
  // text grows past the limit again.
  if (inputs_.markdown.size() <= kPreviewPauseLength) rendersExcerpt_ = false;
  refresh(viewportChanged);
}

void MarkdownPreviewPane::renderOpeningPreview() {
  if (rendersExcerpt_) return;
  rendersExcerpt_ = true;
  refresh(false);
}

// isHidden() tells whether the row itself was hidden, so the text can be read even before the pane
// is on screen.
std::u16string MarkdownPreviewPane::noticeText() const {
  if (paused_ || noticeRow_->isHidden()) return {};
  return platform::fromQString(noticeLabel_->text());
}

void MarkdownPreviewPane::refresh(bool viewportChanged) {
  if (viewportChanged) {
    // The finite check comes first because clamp would pass NaN through. 1.4 is recorded as 1, and
    // -0.2 and NaN as 0.
    const double progress = std::isfinite(inputs_.viewportProgress) ? std::clamp(inputs_.viewportProgress, 0.0, 1.0) : 0.0;
    record("preview received live progress value=" + previewDiagnosticNumber(progress, 5));
  }
  const bool wasPaused = paused_;
  paused_ = isPreviewPaused(inputs_.markdown.size(), rendersExcerpt_);
  // The first refresh counts as a change even if paused_ already has the right value, as no page
  // has been set up yet.
  const bool stateChanged = !shownOnce_ || wasPaused != paused_;
  shownOnce_ = true;
  if (paused_) {
    if (stateChanged) showPaused();
  } else {
    showRendered(stateChanged);
  }
}

void MarkdownPreviewPane::showPaused() {
  stack_->setCurrentIndex(0);
  const double size = inputs_.fontSize;
  // At an editor size of 14 the title takes 16 and the explanation 13, as 0.72 × 14 = 10.08 lies
  // below its minimum; at 24 they take 24 and 17.28.
  pausedTitle_->setFont(systemFontOfSize(std::clamp(size, 16.0, 26.0), 600));
  pausedExplanation_->setFont(systemFontOfSize(std::clamp(0.72 * size, 13.0, 20.0), 400));
  // A parse still under way belongs to text that is no longer shown.
  ++parseToken_;
  // Reported directly, because setParsedDuration() stays silent when the duration is already 0.
  parsedDuration_ = 0;
  if (onParsed_) onParsed_(0);
}

void MarkdownPreviewPane::showRendered(bool stateChanged) {
  stack_->setCurrentIndex(1);
  const std::u16string_view notice = previewNotice(inputs_.markdown.size(), rendersExcerpt_);
  noticeRow_->setVisible(!notice.empty());
  noticeLabel_->setText(platform::toQString(notice));

  // The base size does not depend on the font, so the font is resolved at it before its metrics
  // give the paragraph gap.
  const double baseSize = previewThemeValues(inputs_.layout, inputs_.fontSize, inputs_.lineSpacing, {}).baseSize;
  const platform::FontDescriptor font = resolveFont(inputs_.fontChoice, baseSize);
  const auto values = previewThemeValues(inputs_.layout, inputs_.fontSize, inputs_.lineSpacing, platform::fontMetrics(font));
  view_->setTheme(previewTheme(inputs_.layout, values, font));
  platform::MarkdownViewInsets insets;
  if (inputs_.layout == MarkdownPreviewLayout::legacy) {
    insets = {32, 18, 32, 18};
  } else {
    // The right inset is 48 wider than the left, and top and bottom gain 96: paddings of 20 and 10
    // give 20 left, 68 right and 106 above and below. An infinite column width means no cap.
    insets.left = inputs_.horizontalPadding;
    insets.right = inputs_.horizontalPadding + 48;
    insets.top = insets.bottom = inputs_.verticalPadding + 96;
    insets.maxColumnWidth = inputs_.usesFullWidth ? std::numeric_limits<double>::infinity() : inputs_.lineWidth;
  }
  view_->setInsets(insets);

  // A change of state forces a parse even for the same text, as showPaused() discards any parse
  // under way. Font, spacing and padding changes alone need none: they act through the theme and
  // insets above.
  if (stateChanged || inputs_.markdown != parsedMarkdown_ || rendersExcerpt_ != parsedExcerpt_) {
    parsedMarkdown_ = inputs_.markdown;
    parsedExcerpt_ = rendersExcerpt_;
    scheduleParse();
  }
  // Positions the document now in view; when a parse delivers a new one, scheduleParse() asks
  // again.
  synchronizer_.request(inputs_.viewportProgress, [this](const std::string& line) { record(line); });
}

void MarkdownPreviewPane::scheduleParse() {
  // Only the newest parse may deliver: if 8 starts before 7 returns, the result of 7 is dropped.
  const int token = ++parseToken_;
  const double start = services_.clock.now();
  // The worker reads its own copy, as parsedMarkdown_ may be replaced on the main thread
  // meanwhile.
  auto markdown = std::make_shared<const std::u16string>(parsedMarkdown_);
  const bool excerpt = parsedExcerpt_;
  std::weak_ptr<bool> alive = alive_;
  // Taken as references so that the worker does not reach through this, which may be gone by then.
  // Queue and clock must therefore outlive a running parse.
  platform::MainQueue& queue = services_.queue;
  const platform::Clock& clock = services_.clock;
  // Normalising a long text costs milliseconds too, so it runs beside the parse, off the main
  // thread; the main thread only compares texts and swaps the result in.
  services_.parser->execute([this, alive, token, start, markdown, excerpt, &queue, &clock] {
    auto normalized = std::make_shared<std::u16string>(normalizedPreviewMarkdown(previewSourceText(*markdown, excerpt)));
    auto document = std::make_shared<const platform::MarkdownDocument>(platform::parseMarkdownDocument(*normalized));
    // The start was taken before the hand-over, so the duration includes any wait for the worker.
    const double duration = (clock.now() - start) * 1000;
    queue.post([this, alive, token, duration, document, normalized] {
      // The liveness test must come before the token test, because parseToken_ is read from the
      // pane itself.
      if (alive.expired() || !*alive.lock() || token != parseToken_) return;
      normalized_ = std::move(*normalized);
      view_->setDocument(document);
      setParsedDuration(duration);
      synchronizer_.request(inputs_.viewportProgress, [this](const std::string& line) { record(line); });
    });
  });
}

void MarkdownPreviewPane::setParsedDuration(double duration) {
  if (duration == parsedDuration_) return;
  parsedDuration_ = duration;
  if (onParsed_) onParsed_(duration);
}

void MarkdownPreviewPane::openLink(const std::u16string& url) {
  if (services_.desktop == nullptr || !platform::isOpenableMarkdownLink(url)) return;
  services_.desktop->openUrl(platform::utf16ToUtf8(url));
}

void MarkdownPreviewPane::record(const std::string& line) const {
  if (record_) record_(line);
}

MarkdownPreviewInputs previewInputsFromStore(const WrenloftStore& store) {
  MarkdownPreviewInputs inputs;
  // The live editor text wins, then the staged one; the document's stored body serves only when
  // neither is set.
  if (store.liveEditorBody) inputs.markdown = store.liveEditorBody->str();
  else if (store.stagedEditorBody) inputs.markdown = store.stagedEditorBody->str();
  else inputs.markdown = store.document.get().body;
  inputs.fontSize = store.editorFontSize.get();
  inputs.lineSpacing = store.editorLineHeight.get();
  inputs.fontChoice = store.editorFontChoice.get();
  inputs.layout = MarkdownPreviewLayout::editorMatched;
  inputs.lineWidth = store.editorLineWidth.get();
  inputs.usesFullWidth = store.editorUsesFullWidth.get();
  inputs.horizontalPadding = store.editorHorizontalPadding.get();
  inputs.verticalPadding = store.editorVerticalPadding.get();
  // A set preview progress wins over the live one: with 0.4 set and the editor at 0.9, the preview
  // goes to 0.4.
  inputs.viewportProgress = store.previewSourceProgress.get().value_or(store.editorLiveViewportProgress.get());
  return inputs;
}

MarkdownPreviewStoreBinding::MarkdownPreviewStoreBinding(MarkdownPreviewPane& pane, WrenloftStore& store,
                                                         platform::MainQueue& queue)
    : pane_(pane), store_(store), queue_(queue) {
  const platform::PropertyId watched[] = {
      store.document.id(),        store.editorFontSize.id(),          store.editorLineHeight.id(),
      store.editorFontChoice.id(), store.editorLineWidth.id(),          store.editorUsesFullWidth.id(),
      store.editorHorizontalPadding.id(), store.editorVerticalPadding.id(), store.previewSourceProgress.id(),
      store.editorLiveViewportProgress.id()};
  std::vector<platform::PropertyId> ids(std::begin(watched), std::end(watched));
  changes_ = store.registrar().observeChanges([this, ids](platform::ObservationPhase phase, platform::PropertyId id) {
    // The first watched change posts a refresh and later ones are ignored until it runs, so three
    // changes in a row cost one refresh, which reads the values as they stand then.
    if (phase != platform::ObservationPhase::didChange || scheduled_) return;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return;
    scheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    queue_.post([this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      // Cleared before the refresh, so a watched change made during it can post another.
      scheduled_ = false;
      refresh();
    });
  });
  refresh();
}

MarkdownPreviewStoreBinding::~MarkdownPreviewStoreBinding() {
  *alive_ = false;
  // Cancelling stops further changes from coming in; the cleared flag stops a refresh already
  // posted.
  changes_.cancel();
}

void MarkdownPreviewStoreBinding::refresh() { pane_.setInputs(previewInputsFromStore(store_)); }

}  // namespace wrenloft
