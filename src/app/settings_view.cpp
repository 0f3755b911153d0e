/*
 * Shows the settings sheet and swaps its pages. The constructor builds the header, sidebar and
 * scroll area, then calls selectPage, which deletes the old page, has makePage build the new one,
 * and adjusts its wheel behaviour and dark look once it sits in the scroll area. Pages register
 * their tracking with the view's bridge_, so a page has to be deleted while the bridge still
 * exists. Closing goes through the store: dismiss clears a flag there and does not close the
 * widget itself.
 */
#include "app/settings_view.h"

#include <algorithm>
#include <string>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/keyboard_shortcuts_settings_section.h"
#include "app/settings_section.h"
#include "platform/core/main_queue.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/calm_wheel.h"
#include "platform/ui/icons.h"
#include "platform/ui/text_styles.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

QColor paperColour(bool dark, double alpha = 1) {
  QColor colour = toQColor(platform::ThemeColors::paper(), dark);
  colour.setAlphaF(alpha);
  return colour;
}

// A sidebar row: the page's symbol and title, semibold on the accent fill while selected.
class SidebarRow final : public QAbstractButton {
 public:
  static constexpr int kSymbolSide = 15;
  static constexpr int kSymbolSpacing = 7;

  // The symbol name arrives as a view and is copied into a string, because painting needs it long
  // after the caller's text may be gone.
  SidebarRow(const QString& text, std::string_view symbol, bool dark, QWidget* parent)
      : QAbstractButton(parent), symbol_(symbol), dark_(dark) {
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    // Each row shows its page: a tab of the sidebar, selected while checked.
    platform::setAccessibleRole(this, QAccessible::PageTab);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
  }
  QSize sizeHint() const override {
    // Measured in semibold even while the row is unselected, so that selecting it does not change
    // the size it asks for. The 24 is the 12-pixel inset on either side that paintEvent uses. With
    // text 16 pixels high the hint is 16 + 18 = 34.
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    return {metrics.horizontalAdvance(text()) + kSymbolSide + kSymbolSpacing + 24,
            std::max(metrics.height(), kSymbolSide) + 18};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
      QPainterPath shape;
      shape.addRoundedRect(QRectF(rect()), 8, 8);
      QColor fill = toQColor(platform::ThemeColors::accent(), dark_);
      fill.setAlphaF(0.16);
      painter.fillPath(shape, fill);
    }
    const QColor ink = toQColor(platform::ThemeColors::editorInk(), dark_);
    static const platform::Icons icons;
    const QPixmap symbol = icons.pixmap(symbol_, kSymbolSide, ink, devicePixelRatioF());
    const QRect content = rect().adjusted(12, 0, -12, 0);
    if (!symbol.isNull()) {
      // Centred by the logical side of the symbol, not the pixmap's own pixel count, which can be
      // larger on a dense display. In a row 34 high the top offset is (34 − 15) / 2 = 9. Without a
      // pixmap the title still starts at the same place.
      painter.drawPixmap(content.left(), content.top() + (content.height() - kSymbolSide) / 2, symbol);
    }
    QFont font = this->font();
    font.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(content.adjusted(kSymbolSide + kSymbolSpacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
  }

 private:
  std::string symbol_;
  bool dark_;
};

}  // namespace

// These names also serve as object names: a sidebar row takes the name itself and its page takes
// it with "Page" added, as in "general" and "generalPage". They must stay plain Latin-1, since
// they are converted with fromLatin1.
std::string_view toRaw(SettingsPage page) {
  switch (page) {
    case SettingsPage::general: return "general";
    case SettingsPage::webBrowser: return "webBrowser";
    case SettingsPage::keyboard: return "keyboard";
    case SettingsPage::advanced: return "advanced";
  }
  // Reached just for a value outside the enum, since every named page returns above.
  return "general";
}

std::u16string_view title(SettingsPage page) {
  switch (page) {
    case SettingsPage::general: return u"General";
    case SettingsPage::webBrowser: return u"Web Browser";
    case SettingsPage::keyboard: return u"Keyboard";
    case SettingsPage::advanced: return u"Advanced";
  }
  return u"General";
}

std::string_view systemImage(SettingsPage page) {
  switch (page) {
    case SettingsPage::general: return "slider.horizontal.3";
    case SettingsPage::webBrowser: return "globe";
    case SettingsPage::keyboard: return "keyboard";
    case SettingsPage::advanced: return "gauge.with.dots.needle.67percent";
  }
  return "slider.horizontal.3";
}

SettingsView::SettingsView(WrenloftStore& store, Services services, QWidget* parent)
    : QWidget(parent),
      store_(store),
      services_(std::move(services)),
      coalescer_(*store.environment().mainQueue),
      bridge_(store.registrar(), coalescer_) {
  setObjectName("settings");
  setWindowTitle(QStringLiteral("Settings"));
  setFixedSize(kSize);
  calmWheel_ = new platform::CalmWheel(this);
  // Marked before the first page is made, so that widgets asking isSettingsDark from inside the
  // sheet find an answer. The parent's window gets the same mark for widgets that hang from it
  // rather than from the sheet.
  markSettingsDark(this, services_.dark);
  if (parent) markSettingsDark(parent->window(), services_.dark);

  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(20, 20, 20, 20);
  frame->setSpacing(14);

  auto* header = new QHBoxLayout;
  header->addWidget(settingsLabel("Settings", platform::kTitle2TextSize, QFont::DemiBold));
  header->addStretch(1);
  done_ = new QPushButton("Done", this);
  done_->setDefault(true);
  connect(done_, &QPushButton::clicked, this, [this] { dismiss(); });
  header->addWidget(done_);
  frame->addLayout(header);

  auto* body = new QFrame(this);
  body->setObjectName("settingsBody");
  body->setFrameShape(QFrame::NoFrame);
  auto* bodyRow = new QHBoxLayout(body);
  // The one-pixel margin keeps the sidebar and the scroll area off the rounded outline, which
  // paintEvent draws on the view beneath them.
  bodyRow->setContentsMargins(1, 1, 1, 1);
  bodyRow->setSpacing(0);

  auto* sidebar = new QWidget(body);
  platform::setAccessibleRole(sidebar, QAccessible::PageTabList);
  sidebar->setFixedWidth(170);
  sidebar->setAutoFillBackground(true);
  QPalette sidebarPalette = sidebar->palette();
  sidebarPalette.setColor(QPalette::Window, paperColour(services_.dark, 0.72));
  sidebar->setPalette(sidebarPalette);
  auto* sidebarColumn = new QVBoxLayout(sidebar);
  sidebarColumn->setContentsMargins(12, 12, 12, 12);
  sidebarColumn->setSpacing(8);
  for (SettingsPage page : kAllSettingsPages) {
    auto* row = new SidebarRow(QString::fromUtf16(title(page).data(), qsizetype(title(page).size())),
                               systemImage(page), services_.dark, sidebar);
    row->setObjectName(QString::fromLatin1(toRaw(page).data(), qsizetype(toRaw(page).size())));
    connect(row, &QAbstractButton::clicked, this, [this, page] { selectPage(page); });
    // Rows are stored under the page's enum value, so the array must have room for each page in
    // kAllSettingsPages.
    rows_[size_t(page)] = row;
    sidebarColumn->addWidget(row);
  }
  sidebarColumn->addStretch(1);
  bodyRow->addWidget(sidebar);

  auto* divider = new QWidget(body);
  divider->setFixedWidth(1);
  divider->setAutoFillBackground(true);
  QPalette hairline = divider->palette();
  hairline.setColor(QPalette::Window, toQColor(platform::ThemeColors::hairline(), services_.dark));
  divider->setPalette(hairline);
  bodyRow->addWidget(divider);

  scroll_ = new QScrollArea(body);
  scroll_->setAccessibleName(QStringLiteral("Settings"));
  // The page follows the viewport's width, which lets captions wrap; this matters because the
  // horizontal scroll bar is switched off.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // A bar that is always present keeps the viewport equally wide for short and long pages, so the
  // content does not shift sideways on a switch.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette paper = scroll_->viewport()->palette();
  paper.setColor(QPalette::Window, paperColour(services_.dark));
  scroll_->viewport()->setPalette(paper);
  scroll_->viewport()->setAutoFillBackground(true);
  bodyRow->addWidget(scroll_, 1);
  frame->addWidget(body, 1);

  // "Done" answers Return unless the font chooser is up, where Return belongs to the chooser.
  connect(&fontPicker_, &NativeEditorFontPicker::presentedChanged, this,
          [this](bool presented) { done_->setDefault(!presented); });
  // An open chooser follows font changes made elsewhere (the font menu, the text-size commands).
  fontFollower_ = new QObject(this);
  bridge_.track(fontFollower_, [this] {
    // The results are dropped on purpose: the reads tell the bridge which settings this closure
    // follows.
    store_.editorFontChoice.get();
    store_.editorFontSize.get();
    fontPicker_.syncSelectedFont(store_);
  });
  // Comes last because it uses the rows, the scroll area and the wheel helper created above.
  selectPage(SettingsPage::general);
}

// Members are destroyed after this body but before the QWidget base deletes its children. A page
// left to its parent would thus outlive bridge_, which its tracking needs, so it is taken out and
// deleted here.
SettingsView::~SettingsView() {
  // The sheet is going: the chooser closes with it.
  fontPicker_.close();
  // The page goes while the tracking it registered with still stands.
  delete scroll_->takeWidget();
  page_ = nullptr;
}

void SettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Done on showing, not in the constructor, because the sheet may be placed in another window
  // after it is built.
  fontPicker_.setSettingsWindow(window());
}

void SettingsView::selectPage(SettingsPage page) {
  selected_ = page;
  // A click has already toggled its row, so clicking the row of the open page unchecks it. Setting
  // every row from `selected_` checks it again and clears the others.
  for (SettingsPage each : kAllSettingsPages) rows_[size_t(each)]->setChecked(each == page);
  // Pages keep nothing across a switch: the old one goes, the new one starts afresh.
  QWidget* old = scroll_->takeWidget();
  // On the first call there is no old page, and deleting null does nothing. Later the page is
  // destroyed at once, so a control on a page must not call selectPage from its own signal
  // handler.
  delete old;
  page_ = makePage(page);
  // The scroll area takes ownership of the page and turns on its background filling, which is why
  // the filling is switched off after this call and not before.
  scroll_->setWidget(page_);
  // A wheel over a slider, spin box or pop-up scrolls the page unless the control has the focus.
  calmWheel_->calmControlsIn(page_);
  if (services_.dark) applyDarkSettingsControlLook(page_);
  // The scroll area fills its page with the window colour; the page lies on the paper instead.
  page_->setAutoFillBackground(false);
}

QWidget* SettingsView::makePage(SettingsPage page) {
  // This context lives until the function returns. Pages may keep what its members refer to, but
  // not the context itself.
  SettingsContext context{store_, bridge_, *store_.environment().mainQueue, services_.dialogs, fontPicker_};
  QWidget* content = nullptr;
  switch (page) {
    case SettingsPage::general: content = makeGeneralSettingsPage(context); break;
    case SettingsPage::advanced: content = makeAdvancedSettingsPage(context); break;
    case SettingsPage::keyboard:
      content = new KeyboardShortcutsSettingsSection(store_, bridge_, context.queue, services_.dialogs);
      break;
    case SettingsPage::webBrowser:
      // The function may be unset or may return null; both cases end in the placeholder caption.
      // It is passed no parent because the layout below supplies one.
      if (services_.webBrowserPage) content = services_.webBrowserPage(nullptr);
      if (!content) content = settingsCaption("Browser settings are not available yet.");
      break;
  }
  auto* padded = new QWidget;
  padded->setObjectName(QString::fromLatin1(toRaw(page).data(), qsizetype(toRaw(page).size())) + "Page");
  auto* layout = new QVBoxLayout(padded);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(content);
  // Takes up the spare height, so a short page stays at the top of the scroll area.
  layout->addStretch(1);
  return padded;
}

void SettingsView::dismiss() { store_.isShowingSettings.set(false); }

void SettingsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), paperColour(services_.dark));
  if (QWidget* body = findChild<QWidget*>("settingsBody")) {
    QPainterPath outline;
    // The half-pixel inset centres the one-pixel pen on whole pixels: with the body's left edge at
    // 20 the line runs at 20.5 and covers pixel column 20.
    outline.addRoundedRect(QRectF(body->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.setPen(QPen(toQColor(platform::ThemeColors::hairline(), services_.dark), 1));
    painter.drawPath(outline);
  }
}

}  // namespace wrenloft
