/*
 * Lays out and runs the content of the writing window in a cycle: read() copies what the store
 * says into inputs_, apply() plans for the current width, builds or deletes the side panes whose
 * case changed and shows or hides the rest, and layoutChildren() places everything. A resize skips
 * the read and goes from the kept inputs to a new plan and layout. The zen display also moves
 * between evaluations, driven by an animated value that deletes it once it has left. Tab and
 * Ctrl+Tab search one list of regions gathered afresh at each key press, so panes may be replaced
 * without upkeep of a focus order.
 */
#include "ui/writer_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "editor/editor_host.h"
#include "ui/autosave_failure_notice.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/dark_appearance_pane.h"
#include "ui/editor_wiring.h"
#include "ui/handoff_sync_banner.h"
#include "ui/notes_pane.h"
#include "ui/pane_resize_handle.h"
#include "ui/writer_bottom_bar.h"
#include "ui/zen_mode_status_hud.h"

namespace wrenloft {

namespace {

// A pane whose own view is not part of this window yet: the pane surface with its name.
class PlaceholderPane final : public QWidget {
 public:
  PlaceholderPane(const char* title, QWidget* parent) : QWidget(parent), title_(QString::fromUtf8(title)) {}
  void setDark(bool dark) {
    dark_ = dark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(platform::ThemeColors::paneSurface(), dark_));
    QColor ink = platform::toQColor(platform::ThemeColors::editorInk(), dark_);
    ink.setAlphaF(0.45f);
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, title_);
  }

 private:
  QString title_;
  bool dark_ = false;
};

// The system divider before the preview: one hairline.
class Divider final : public QWidget {
 public:
  using QWidget::QWidget;
  // Setting this does not repaint: whoever changes it on a visible divider must call update() as
  // well.
  bool dark = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(platform::ThemeColors::hairline(), dark));
  }
};

// Banner placement: its body starts 14 points below the top; the widget keeps room around it
// for the shadow.
constexpr int kBannerTop = 14;
// Taken off kBannerTop when placing: the widget starts at 14 - 6 = 8, which puts the banner's body
// at 14.
constexpr int kBannerShadowTop = 6;
constexpr int kZenTrailing = 18;
constexpr int kZenBottom = 16;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The bar, the zen display and every hosted pane draw for the window's colour scheme.
void followAppearance(QWidget* widget, bool dark) {
  // Casting null gives null, so callers may pass an empty slot, and a widget of none of these
  // types is left as it is.
  if (auto* pane = dynamic_cast<DarkAppearancePane*>(widget)) pane->setDarkAppearance(dark);
  if (auto* bar = dynamic_cast<WriterBottomBar*>(widget)) bar->setDarkAppearance(dark);
  if (auto* hud = dynamic_cast<ZenModeStatusHUD*>(widget)) hud->setDarkAppearance(dark);
}

}  // namespace

WriterSurface::WriterSurface(WrenloftStore& store, Services services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)) {
  // apply() uses the background, both banners and the zen presence without null checks, so all of
  // them are made before the refresh that calls it.
  background_ = new EditorBackgroundView(store_.fileSystem(), this);
  if (services_.hostsEditor) {
    editor_ = EditorHost::make(store_.registrar(), [this] { return makeWriterEditorValue(store_); },
                               EditorHost::Services{services_.queue, services_.undoManager, services_.styling,
                                                    services_.scroll, services_.dialogs, services_.speech},
                               this);
    // The writer types into the editor as soon as the window is active.
    if (editor_->textView()) editor_->textView()->setFocus(Qt::OtherFocusReason);
  }
  // The filter sits on the application because keys go straight to the focused widget, which may
  // be deep inside a pane. Qt drops the filter by itself when this object is destroyed.
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
  banner_ = new HandoffSyncBanner(
      {[this] { store_.loadNewerHandoffDraft(); }, [this] { store_.keepCurrentHandoffDraft(); },
       [this] { store_.saveHandoffLocalCopy(); }, [this] { store_.showHandoffDetails(); }},
      this);
  banner_->hide();
  autosaveNotice_ = new AutosaveFailureNotice(this);
  autosaveNotice_->hide();
  // The queue is dereferenced here and for the refresh, so Services::queue must be set even when
  // no editor is hosted.
  zenPresence_ = std::make_unique<platform::AnimatedValue>(*services_.queue, 0, [this](double) { zenPresenceChanged(); });
  refresh_ = std::make_unique<StoreViewRefresh>(store_.registrar(), *services_.queue, [this] { read(); },
                                                [this] { apply(); });
  refresh_->evaluateNow();
}

WriterSurface::~WriterSurface() {
  // What calls back into this object goes first, while its members still stand; the child widgets
  // are deleted later, by QWidget's destructor. The editor host is shared, so letting go of it
  // might not end it, and it is dismantled explicitly.
  refresh_.reset();
  zenPresence_.reset();
  if (editor_) editor_->dismantle();
}

void WriterSurface::evaluateNow() { refresh_->evaluateNow(); }

// Every read of the store the surface depends on happens here, and only here.
void WriterSurface::read() {
  // Gathered in a local and moved over at the end, so inputs_ changes as a whole.
  Inputs in;
  in.surface = SurfaceInputs::read(store_);
  // Without an image the path stays empty, and setDarkAppearance() takes an empty path to mean
  // that there is no background image.
  if (hasEditorBackgroundImage(store_)) {
    in.background.imagePath = store_.editorBackgroundImagePath.get();
  }
  in.background.opacity = store_.effectiveEditorBackgroundOpacity();
  in.background.scale = store_.editorBackgroundScale.get();
  in.background.offsetX = store_.editorBackgroundOffsetX.get();
  in.background.offsetY = store_.editorBackgroundOffsetY.get();
  in.prompt = store_.pendingHandoffPrompt.get();
  in.autosaveFailureNotice = store_.autosaveFailureNotice.get();
  in.lineWidth = store_.editorLineWidth.get();
  in.usesFullWidth = store_.editorUsesFullWidth.get();
  in.horizontalPadding = store_.editorHorizontalPadding.get();
  inputs_ = std::move(in);
}

void WriterSurface::apply() {
  plan_ = planSurface(inputs_.surface, width());
  // Compared with the case last built, not with the previous plan: resizeEvent() also overwrites
  // plan_, but builds nothing.
  if (plan_.left != leftCase_) replaceLeft(plan_.left);
  if (plan_.right != rightCase_) replaceRight(plan_.right);

  // The bar is made the first time it is needed and from then on only hidden or shown. Without a
  // factory there is no bar, and layoutChildren() keeps no room for one.
  if (plan_.showsBottomBar && !bottomBar_ && services_.panes.bottomBar) {
    bottomBar_ = services_.panes.bottomBar(store_, this);
    followAppearance(bottomBar_, dark_);
  }
  if (bottomBar_) bottomBar_->setVisible(plan_.showsBottomBar);
  updateZenStatus();

  background_->update(inputs_.background);
  // The texts are set before the layout below, since a banner's height may depend on its text. A
  // banner without a message is just hidden and keeps its last text.
  if (plan_.showsBanner && inputs_.prompt) banner_->setPrompt(*inputs_.prompt);
  banner_->setVisible(plan_.showsBanner);
  if (inputs_.autosaveFailureNotice) autosaveNotice_->setText(platform::toQString(*inputs_.autosaveFailureNotice));
  autosaveNotice_->setVisible(inputs_.autosaveFailureNotice.has_value());
  layoutChildren();
}

QWidget* WriterSurface::makePane(const PaneFactory& factory, const char* placeholderTitle) {
  QWidget* pane = factory ? factory(store_, this) : nullptr;
  // Both an empty slot and a factory that returns null end up with the placeholder, so the caller
  // always gets a widget.
  if (!pane) {
    auto* placeholder = new PlaceholderPane(placeholderTitle, this);
    // followAppearance() does not know the placeholder type, so its colours are set here.
    placeholder->setDark(dark_);
    pane = placeholder;
  }
  followAppearance(pane, dark_);
  // A child added to a parent that is already visible stays hidden until it is shown.
  pane->show();
  return pane;
}

bool WriterSurface::holdsFocus(const QWidget* region) const {
  // The window remembers its focus widget even while it is inactive, so a pane that closes in the
  // background still hands the keyboard back.
  const QWidget* focused = window()->focusWidget();
  return region && focused && (region == focused || region->isAncestorOf(focused));
}

void WriterSurface::focusTextIfLost(bool lost) {
  if (!lost || !editor_ || !editor_->textView()) return;
  editor_->textView()->setFocus(Qt::OtherFocusReason);
}

void WriterSurface::replaceLeft(LeftColumn column) {
  // A pane closing with the keyboard in it gives the keyboard back to the text.
  const bool focusLost = holdsFocus(left_) || holdsFocus(leftHandle_);
  // The focus had to be checked before this call, which deletes the pane and its handle.
  replaceLeftPane(column);
  focusTextIfLost(focusLost);
}

void WriterSurface::replaceRight(RightColumn column) {
  const bool focusLost = holdsFocus(right_) || holdsFocus(rightHandle_);
  replaceRightPane(column);
  focusTextIfLost(focusLost);
}

void WriterSurface::replaceLeftPane(LeftColumn column) {
  delete left_;
  left_ = nullptr;
  delete leftHandle_;
  leftHandle_ = nullptr;
  // Recorded before the return for none, so that a closed column counts as built and the next
  // evaluation leaves it alone.
  leftCase_ = column;
  WrenloftStore* s = &store_;
  switch (column) {
    case LeftColumn::none: return;
    case LeftColumn::outlineReference:
      left_ = makePane(services_.panes.outlineReference, "Outline Reference");
      leftHandle_ = new PaneResizeHandle(
          true, 280, 760, [s] { return s->outlineReferencePaneWidth.peek(); },
          [s](double w) { s->setOutlineReferencePaneWidth(w); }, QStringLiteral("Drag to resize Outline Reference"),
          this);
      break;
    case LeftColumn::notes: {
      // This pane has no factory slot and needs the queue, so it does not pass through makePane()
      // and must get its colours and be shown here.
      auto* notes = new NotesPane(store_, *services_.queue, this);
      notes->setDarkAppearance(dark_);
      notes->show();
      left_ = notes;
      leftHandle_ = new PaneResizeHandle(
          true, 320, 720, [s] { return s->notesPaneWidth.peek(); }, [s](double w) { s->setNotesPaneWidth(w); },
          QStringLiteral("Drag to resize Notes"), this);
      break;
    }
  }
  // The case none has returned already, and the other cases each made a handle.
  leftHandle_->setDarkAppearance(dark_);
  leftHandle_->show();
}

void WriterSurface::replaceRightPane(RightColumn column) {
  delete right_;
  right_ = nullptr;
  delete rightHandle_;
  rightHandle_ = nullptr;
  delete divider_;
  divider_ = nullptr;
  rightCase_ = column;
  WrenloftStore* s = &store_;
  switch (column) {
    case RightColumn::none: return;
    case RightColumn::browser:
      // Dragging goes through setBrowserWidth(), so a dragged width passes the same check as one
      // set from elsewhere.
      rightHandle_ = new PaneResizeHandle(
          false, 280, 900, [s] { return s->webPaneWidth.peek(); }, [this](double w) { setBrowserWidth(w); },
          QStringLiteral("Drag to resize Wrenloft Browser"), this);
      right_ = makePane(services_.panes.browser, "Wrenloft Browser");
      break;
    case RightColumn::writingReview:
      rightHandle_ = new PaneResizeHandle(
          false, 280, 760, [s] { return s->writingReviewPaneWidth.peek(); },
          [s](double w) { s->setWritingReviewPaneWidth(w); }, {}, this);
      rightHandle_->setAccessibleName(QStringLiteral("Drag to resize Writing Review"));
      right_ = makePane(services_.panes.writingReview, "Writing Review");
      break;
    case RightColumn::preview: {
      // The preview has a plain divider in place of a handle: its width is not stored, as
      // layoutChildren() splits the room evenly. That is why the handle is tested for null below.
      auto* divider = new Divider(this);
      divider->dark = dark_;
      divider->show();
      divider_ = divider;
      right_ = makePane(services_.panes.preview, "Preview");
      break;
    }
  }
  if (rightHandle_) {
    rightHandle_->setDarkAppearance(dark_);
    rightHandle_->show();
  }
}

std::vector<QWidget*> WriterSurface::regions() const {
  QWidget* editor = editor_ ? editor_->scrollView() : nullptr;
  // The order here is the reading order for both Tab and Ctrl+Tab. Entries may be null or hidden;
  // stopsIn() finds no stops in those.
  return {left_, leftHandle_, banner_, editor, rightHandle_, right_, bottomBar_, zenStatus_};
}

std::vector<QWidget*> WriterSurface::stopsIn(const QWidget* region) {
  std::vector<QWidget*> stops;
  if (!region || !region->isVisible()) return stops;
  // The region's controls in the window's focus chain, which follows their making within a pane.
  for (QWidget* w = const_cast<QWidget*>(region);;) {
    // The focus chain runs through the whole window and back to its start, so widgets outside the
    // region must be passed over, and the walk ends on meeting the region again.
    const bool inside = w == region || region->isAncestorOf(w);
    // The policy is tested as a bit because strong and wheel focus include Tab focus, while click
    // focus does not. A widget with a focus proxy would pass the focus on, making a second stop at
    // the same control.
    if (inside && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
      stops.push_back(w);
    }
    w = w->nextInFocusChain();
    if (!w || w == region) break;
  }
  return stops;
}

QWidget* WriterSurface::nextInReadingOrder(QWidget* from, bool forward) const {
  std::vector<QWidget*> stops;
  for (const QWidget* region : regions()) {
    const std::vector<QWidget*> inRegion = stopsIn(region);
    stops.insert(stops.end(), inRegion.begin(), inRegion.end());
  }
  const auto at = std::find_if(stops.begin(), stops.end(), [from](QWidget* w) { return w == from; });
  // Also the case for a null widget or one that takes focus by click only; focusNextPrevChild()
  // then falls back to Qt's own order.
  if (at == stops.end()) return nullptr;
  const auto index = static_cast<std::ptrdiff_t>(at - stops.begin());
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  // Going back adds count - 1 to keep the index from turning negative: with five stops, back from
  // stop 0 gives (0 + 4) % 5 = 4. A single stop leads to itself.
  return stops[static_cast<std::size_t>((index + (forward ? 1 : count - 1)) % count)];
}

QWidget* WriterSurface::nextPane(QWidget* from, bool forward) const {
  if (!from) return nullptr;
  const std::vector<QWidget*> all = regions();
  const auto count = static_cast<std::ptrdiff_t>(all.size());
  std::ptrdiff_t index = -1;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const QWidget* region = all[static_cast<std::size_t>(i)];
    // Matched by ancestry, so the start may be a widget that is no Tab stop itself.
    if (region && region->isVisible() && (region == from || region->isAncestorOf(from))) index = i;
  }
  if (index < 0) return nullptr;
  // With eight regions, forward from index 6 tries 7, then 0; backward it tries 5, then 4. The
  // last step returns to the starting region, so if no other has a stop, its own first control is
  // chosen.
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    const std::ptrdiff_t i = (index + (forward ? step : count - step)) % count;
    const QWidget* region = all[static_cast<std::size_t>(i)];
    // A handle can be where the search starts, but not where it ends.
    if (region == leftHandle_ || region == rightHandle_) continue;
    const std::vector<QWidget*> stops = stopsIn(region);
    if (!stops.empty()) return stops.front();
  }
  return nullptr;
}

bool WriterSurface::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Qt usually reports Shift+Tab as Key_Backtab, so both keys have to be accepted.
  if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier)) {
    return QWidget::eventFilter(watched, event);
  }
  // The key goes to the focused widget (or, unclaimed, to its parents): from where it goes.
  auto* focused = qobject_cast<QWidget*>(watched);
  // The filter sees the events of the whole application; those for other windows, or for objects
  // that are not widgets, go on untouched.
  if (!focused || !isAncestorOf(focused)) return QWidget::eventFilter(watched, event);
  const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
  if (QWidget* target = nextPane(focused, forward)) {
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
  // The key is consumed even when no target was found, so the focused widget never receives it.
  return true;
}

bool WriterSurface::focusNextPrevChild(bool next) {
  QWidget* target = nextInReadingOrder(window()->focusWidget(), next);
  if (!target) return QWidget::focusNextPrevChild(next);
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void WriterSurface::setBrowserWidth(double width) {
  // No value means the width was refused, and the stored one stays.
  if (const std::optional<double> stored = browserWidthToStore(width)) store_.webPaneWidth.set(*stored);
}

void WriterSurface::setDarkAppearance(bool dark) {
  // Kept for panes, the bar and the zen display made later, which take their colours from it when
  // built.
  dark_ = dark;
  if (editor_ && editor_->textView()) {
    editor_->textView()->setDarkAppearance(dark);
    configureScrollView(*editor_->scrollView(), inputs_.background.imagePath.has_value(), dark);
  }
  if (auto* notes = dynamic_cast<NotesPane*>(left_)) notes->setDarkAppearance(dark);
  for (QWidget* pane : {left_, right_}) {
    if (auto* placeholder = dynamic_cast<PlaceholderPane*>(pane)) placeholder->setDark(dark);
    followAppearance(pane, dark);
  }
  for (PaneResizeHandle* handle : {leftHandle_, rightHandle_}) {
    if (handle) handle->setDarkAppearance(dark);
  }
  if (auto* divider = dynamic_cast<Divider*>(divider_)) {
    divider->dark = dark;
    divider->update();
  }
  banner_->setDarkAppearance(dark);
  autosaveNotice_->setDarkAppearance(dark);
  followAppearance(bottomBar_, dark);
  followAppearance(zenStatus_, dark);
}

void WriterSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window's width bounds the side columns: the plan follows it without another read.
  plan_ = planSurface(inputs_.surface, width());
  // Panes are neither built nor deleted on a resize; the layout goes by those that exist.
  layoutChildren();
}

void WriterSurface::layoutChildren() {
  const int w = width();
  // A hidden or absent bar takes no height, and the columns then reach the bottom edge.
  const int barHeight = bottomBar_ && plan_.showsBottomBar ? bottomBar_->sizeHint().height() : 0;
  const int h = std::max(0, height() - barHeight);
  background_->setGeometry(0, 0, w, h);
  // Keeps the background behind the panes, whichever was made last.
  background_->lower();

  int x = 0;
  if (left_) {
    const int paneWidth = rounded(plan_.leftWidth);
    left_->setGeometry(0, 0, paneWidth, h);
    // Used without a null check: replaceLeftPane() makes and deletes the pane and its handle
    // together.
    leftHandle_->setGeometry(paneWidth, 0, PaneResizeHandle::kWidth, h);
    x = paneWidth + PaneResizeHandle::kWidth;
  }
  int end = w;
  if (right_ && rightCase_ != RightColumn::preview) {
    const int paneWidth = rounded(plan_.rightWidth);
    right_->setGeometry(w - paneWidth, 0, paneWidth, h);
    rightHandle_->setGeometry(w - paneWidth - PaneResizeHandle::kWidth, 0, PaneResizeHandle::kWidth, h);
    end = w - paneWidth - PaneResizeHandle::kWidth;
  } else if (right_) {
    // The editor and the preview share what is left.
    const int room = std::max(0, w - x - static_cast<int>(kDividerWidth));
    // An odd pixel goes to the preview: a room of 801 gives the editor 400 and the preview 401.
    const int editorWidth = room / 2;
    divider_->setGeometry(x + editorWidth, 0, static_cast<int>(kDividerWidth), h);
    right_->setGeometry(x + editorWidth + static_cast<int>(kDividerWidth), 0, room - editorWidth, h);
    end = x + editorWidth;
  }
  // The editor column may shrink to nothing; the fixed columns never push the window wider.
  editorColumn_ = QRect(x, 0, std::max(0, end - x), h);
  const TextColumn text =
      textColumnIn(editorColumn_.width(), inputs_.lineWidth, inputs_.usesFullWidth, inputs_.horizontalPadding);
  // The text column is computed relative to the editor column, so the column's own x is added to
  // give surface coordinates.
  textColumn_ = QRect(editorColumn_.x() + rounded(text.x), 0, rounded(text.width), h);
  // The scroll view spans the whole editor column, its scroll bar at the column's right edge; the
  // text column is centred inside it.
  if (editor_ && editor_->scrollView()) {
    editor_->scrollView()->setGeometry(editorColumn_);
    // QRect::right() is x + width - 1, but the 1 cancels in the difference. For a column at 300,
    // 900 wide, with text at 370, 760 wide, the margins are 70 and 1199 - 1129 = 70.
    editor_->scrollView()->setDocumentMargins(textColumn_.x() - editorColumn_.x(), editorColumn_.right() - textColumn_.right());
  }

  if (bottomBar_ && plan_.showsBottomBar) bottomBar_->setGeometry(0, h, w, barHeight);
  placeZenStatus();
  // The banners stack from the top: the draft-syncing one, then the autosave notice.
  int top = kBannerTop - kBannerShadowTop;
  const auto placeBanner = [&](QWidget* banner, int maximumWidth) {
    const int bannerWidth = std::min(w, maximumWidth);
    // A widget whose height does not depend on its width returns -1 here, and its size hint is
    // used instead.
    const int bannerHeight = banner->heightForWidth(bannerWidth) > 0 ? banner->heightForWidth(bannerWidth)
                                                                       : banner->sizeHint().height();
    banner->setGeometry((w - bannerWidth) / 2, top, bannerWidth, bannerHeight);
    banner->raise();
    // Moves the start for the next banner: one 60 high at 8 puts the notice at 68, while without
    // it the notice itself starts at 8.
    top += bannerHeight;
  };
  if (plan_.showsBanner) placeBanner(banner_, HandoffSyncBanner::kMaximumWidth);
  if (inputs_.autosaveFailureNotice) placeBanner(autosaveNotice_, AutosaveFailureNotice::kMaximumWidth);
}

// The display rises in from the bottom edge while fading in, and sinks back out while fading
// before it goes; turning zen mode back on midway turns it round from where it stands.
void WriterSurface::updateZenStatus() {
  if (plan_.showsZenStatus) {
    // A display that is still leaving is kept and turned round, not made a second time.
    if (!zenStatus_ && services_.panes.zenStatus) {
      zenStatus_ = services_.panes.zenStatus(store_, this);
      followAppearance(zenStatus_, dark_);
      // The presence is 0 here: a display is only let go once it has reached 0.
      zenStatus_->show();
    }
    // The target is checked because this runs at every evaluation, which must not restart a
    // transition already under way.
    if (zenStatus_ && zenPresence_->target() != 1) zenPresence_->animateTo(1, kZenTransition);
  } else if (zenStatus_ && zenPresence_->target() != 0) {
    zenPresence_->animateTo(0, kZenTransition);
  }
}

void WriterSurface::zenPresenceChanged() {
  if (!zenStatus_) return;
  // The value alone is not enough: it is also 0 as a display starts to come in, but then the
  // target is 1.
  if (zenPresence_->target() == 0 && zenPresence_->value() <= 0) {
    // Gone out of sight: the next zen mode starts with a new display.
    delete std::exchange(zenStatus_, nullptr);
    return;
  }
  if (auto* hud = dynamic_cast<ZenModeStatusHUD*>(zenStatus_)) hud->setTransitionOpacity(zenPresence_->value());
  placeZenStatus();
}

void WriterSurface::placeZenStatus() {
  if (!zenStatus_) return;
  const QSize size = zenStatus_->sizeHint();
  // Out of sight it stands just below the bottom edge.
  const double presence = std::clamp(zenPresence_->value(), 0.0, 1.0);
  // For a display 40 high, presence 0 gives a drop of 56, which puts its top exactly at the
  // surface's bottom edge; 0.5 gives 28, and 1 leaves it 16 above the edge.
  const int drop = rounded((1 - presence) * (kZenBottom + size.height()));
  zenStatus_->setGeometry(width() - kZenTrailing - size.width(), height() - kZenBottom - size.height() + drop,
                          size.width(), size.height());
  // Panes built since the last placement would otherwise cover it. In a full layout the banners
  // are raised afterwards and so lie above it.
  zenStatus_->raise();
}

}  // namespace wrenloft
