#include "ui/writer_bottom_bar.h"

#include <algorithm>
#include <iterator>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include "platform/dialogs/dialogs.h"
#include "platform/ui/accessible_roles.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/popover.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/find_popover.h"
#include "ui/markdown_formatting_bar.h"
#include "ui/status_line.h"
#include "ui/writing_stats_control.h"
#include "ui/writing_timer_control.h"

namespace wrenloft {
namespace {

constexpr const char* kReplaceAllTitle = "Replace all matches?";
constexpr const char* kReplaceAllMessage =
    "This will replace every current match in this document. Undo remains available from the editor.";
constexpr const char* kBrowserLabel = "Wrenloft Browser";

// What a trailing button shows for the flags it follows.
struct ButtonFace {
  const char* symbol;
  const char* help;
  bool isActive;
};

}  // namespace

WriterBottomBar::WriterBottomBar(WrenloftStore& store, BottomBarServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(classes_.horizontalPadding, 0, classes_.horizontalPadding, 0);
  row_->setSpacing(classes_.spacing);
  // The window decides the bar's width; the bar fits its forms to it, never the other way round.
  row_->setSizeConstraint(QLayout::SetNoConstraint);

  formatting_ = new MarkdownFormattingBar(store_, this);
  divider_ = new BarDivider(this);
  find_ = new StyledButton(StyledButton::Kind::icon, QString(), this);
  find_->setSymbol("magnifyingglass");
  find_->setFixedSize(BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide);
  QObject::connect(find_, &QAbstractButton::clicked, this, [this] { pressFind(); });
  findPopover_ = new platform::Popover(
      find_,
      [this](QWidget* parent) {
        auto* panel = new FindPopover(
            store_, *services_.queue,
            [bar = QPointer<WriterBottomBar>(this)](std::int64_t count) { return bar && bar->confirmReplaceAll(count); },
            parent);
        panel->setDarkAppearance(dark_);
        return panel;
      },
      kFindPopoverWidth);
  // A click outside the panel or Escape closes it as the find button would: find hides and the
  // search is cleared. The panel closing under the replace-all question changes nothing.
  findPopover_->dismissed = [this] {
    if (!askingReplaceAll_) store_.hideFind(true);
  };
  timer_ = new WritingTimerControl(store_, *services_.queue,
                                   std::vector<std::int64_t>(std::begin(kWritingTimerPresets),
                                                             std::end(kWritingTimerPresets)),
                                   this);

  trailing_ = new QHBoxLayout();
  trailing_->setSpacing(classes_.trailingSpacing);
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    auto* button = new StyledButton(StyledButton::Kind::icon, QString(), this);
    button->setFixedSize(BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide);
    const auto which = static_cast<Button>(i);
    QObject::connect(button, &QAbstractButton::clicked, this, [this, which] { press(which); });
    trailing_->addWidget(button, 0, Qt::AlignVCenter);
    buttons_[i] = button;
  }
  status_ = new StatusLine(store_, *services_.queue, this);
  stats_ = new WritingStatsControl(store_, *services_.queue, this);
  trailing_->addWidget(stats_, 0, Qt::AlignVCenter);

  row_->addWidget(formatting_, 0, Qt::AlignVCenter);
  row_->addWidget(divider_, 0, Qt::AlignVCenter);
  row_->addWidget(find_, 0, Qt::AlignVCenter);
  // The timer keeps its width and the status line takes what is free; the trailing group and
  // the count keep theirs.
  row_->addWidget(timer_, 0, Qt::AlignVCenter);
  row_->addWidget(status_, 1);
  row_->addLayout(trailing_);

  applyWidthClasses();
  platform::setAccessibleRole(this, QAccessible::ToolBar);
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), *services_.queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

WriterBottomBar::~WriterBottomBar() {
  refresh_.reset();
  findPopover_->setPresented(false);
}

void WriterBottomBar::evaluateNow() {
  refresh_->evaluateNow();
  timer_->evaluateNow();
  status_->evaluateNow();
  stats_->evaluateNow();
}

FindPopover* WriterBottomBar::findPanel() const { return dynamic_cast<FindPopover*>(findPopover_->content()); }

void WriterBottomBar::evaluate() {
  const bool showingFind = store_.isShowingFind.get();
  const bool zen = store_.isZenModeEnabled.get();
  const bool notes = store_.isShowingNotes.get();
  const bool review = store_.isShowingAnyWritingReviewPane();
  const bool preview = store_.isShowingPreview.get();
  const bool web = store_.isShowingWeb.get();
  const bool ambient = store_.isAmbientFocusEnabled.get();

  find_->setActive(showingFind);
  setHelpText(find_, showingFind ? QStringLiteral("Clear Find") : QStringLiteral("Find"));
  findPopover_->setPresented(showingFind);

  const ButtonFace faces[kButtonCount] = {
      {"arrow.up.left.and.arrow.down.right", "Zen Mode", zen},
      {"note.text", notes ? "Close Notes" : "Notes", notes},
      {"square.and.pencil", review ? "Close Repeats" : "Repeats", review},
      {preview ? "rectangle.split.1x2.fill" : "rectangle.split.1x2", preview ? "Hide Preview" : "Show Preview",
       preview},
      {"globe", web ? "Close Wrenloft Browser" : "Wrenloft Browser", web},
      {"circle.lefthalf.filled", ambient ? "Disable Ambient Focus" : "Ambient Focus", ambient},
      {dark_ ? "sun.max" : "moon", dark_ ? "Switch to Light Mode" : "Switch to Dark Mode", false},
      {"gearshape", "Settings", false},
  };
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    buttons_[i]->setSymbol(faces[i].symbol);
    buttons_[i]->setActive(faces[i].isActive);
    setHelpText(buttons_[i], QString::fromUtf8(faces[i].help));
  }
  button(Button::browser).setAccessibleName(QString::fromUtf8(kBrowserLabel));
}

void WriterBottomBar::pressFind() {
  if (store_.isShowingFind.peek()) {
    store_.hideFind(true);
  } else {
    store_.showFind();
  }
}

void WriterBottomBar::press(Button which) {
  switch (which) {
    case Button::zen:
      store_.toggleZenModeFullScreen(services_.zenWindow ? services_.zenWindow() : platform::WeakWindowHandle());
      return;
    case Button::notes:
      store_.toggleNotes();
      return;
    case Button::writingReview:
      if (store_.isShowingAnyWritingReviewPane()) {
        store_.closeWritingReview();
      } else {
        store_.showWritingReviewTool(store_.lastWritingReviewTool.peek(), true);
      }
      return;
    case Button::preview:
      store_.togglePreview();
      return;
    case Button::browser:
      store_.toggleWebCompanion();
      return;
    case Button::ambientFocus:
      store_.toggleAmbientFocus();
      return;
    case Button::appearance:
      store_.toggleAppearance(dark_);
      return;
    case Button::settings:
      store_.isShowingSettings.set(true);
      return;
  }
}

bool WriterBottomBar::confirmReplaceAll(std::int64_t matchCount) {
  platform::Dialogs* dialogs = services_.dialogs ? services_.dialogs : store_.environment().dialogs;
  if (dialogs == nullptr) return false;
  askingReplaceAll_ = true;
  const bool confirmed = dialogs->confirm(
      kReplaceAllTitle, kReplaceAllMessage,
      {"Replace " + std::to_string(matchCount) + " Matches", platform::DialogButtonRole::destructive},
      platform::Dialogs::kCancelTitle);
  askingReplaceAll_ = false;
  // A panel the question closed comes back while find still shows.
  findPopover_->setPresented(store_.isShowingFind.peek());
  return confirmed;
}

void WriterBottomBar::setDarkAppearance(bool dark) {
  dark_ = dark;
  formatting_->setDarkAppearance(dark);
  divider_->setDark(dark);
  find_->setDark(dark);
  for (StyledButton* button : buttons_) button->setDark(dark);
  findPopover_->setDark(dark);
  if (FindPopover* panel = findPanel()) panel->setDarkAppearance(dark);
  timer_->setDarkAppearance(dark);
  status_->setDarkAppearance(dark);
  stats_->setDarkAppearance(dark);
  // The appearance button names the scheme it would switch to.
  refresh_->evaluateNow();
  update();
}

void WriterBottomBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidthClasses();
}

bool WriterBottomBar::event(QEvent* event) {
  // A longer word count or the timer's countdown pill asks for room: the forms are fitted again.
  if (event->type() == QEvent::LayoutRequest) fitForms();
  return QWidget::event(event);
}

void WriterBottomBar::applyWidthClasses() {
  const BottomBarWidthClasses classes = BottomBarWidthClasses::forWidth(width());
  if (!classesApplied_ || classes != classes_) {
    classesApplied_ = true;
    classes_ = classes;
    row_->setSpacing(classes.spacing);
    row_->setContentsMargins(classes.horizontalPadding, 0, classes.horizontalPadding, 0);
    trailing_->setSpacing(classes.trailingSpacing);
    stats_->setVisible(classes.showsStatistics);
    stats_->setCompact(classes.statisticsCompact);
  }
  fitForms();
}

// The width classes leave room for labels in narrower type than the desktop's fonts may be. A
// label is never cut to fit: the timer first gives up the room it keeps beyond its own, and only
// when the full labels still do not fit do the formatting bar and the timer take their compact
// forms. The status line beside the timer has the room that is left, and its preferred width
// before the timer keeps any room beyond its own.
void WriterBottomBar::fitForms() {
  if (!classesApplied_) return;
  // Everything but the formatting bar and the timer at their least: the margins, the spacing
  // between the row's six items, the divider, the find button and the trailing group.
  const QMargins margins = row_->contentsMargins();
  const int others = margins.left() + margins.right() + row_->spacing() * (row_->count() - 1) +
                     divider_->minimumWidth() + find_->sizeHint().width() + trailing_->minimumSize().width();
  const int room = width() - others;
  const bool compact = classes_.isCompact || formatting_->widthFor(false) + timer_->widthFor(false) > room;
  const int reserve = compact ? BottomBarWidthClasses::kCompactTimerMinimumWidth : classes_.timerMinimumWidth;
  formatting_->setCompact(compact);
  timer_->setCompact(compact);
  const int besideFormatting = room - formatting_->widthFor(compact) - status_->sizeHint().width();
  timer_->setMinimumWidth(std::max(timer_->widthFor(compact), std::min(reserve, besideFormatting)));
}

QSize WriterBottomBar::sizeHint() const { return {QWidget::sizeHint().width(), kHeight}; }

QSize WriterBottomBar::minimumSizeHint() const { return {0, kHeight}; }

void WriterBottomBar::paintEvent(QPaintEvent*) {
  // Clear, with a one-point hairline along the top edge.
  QPainter(this).fillRect(QRect(0, 0, width(), 1), platform::toQColor(platform::ThemeColors::hairline(), dark_));
}

WriterSurface::PaneFactory makeBottomBarFactory(BottomBarServices services) {
  return [services](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new WriterBottomBar(store, services, parent);
  };
}

}  // namespace wrenloft
