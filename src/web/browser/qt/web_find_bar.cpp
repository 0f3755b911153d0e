/*
 * Runs a text search in a web engine page from a small bar. open() binds the bar to a page and its
 * view, typing and the buttons go through find(), and the engine's answer comes back later through
 * showResult(). close() clears the highlights but keeps the typed text, so the next open() can
 * search for it again.
 */
#include "web/browser/qt/web_find_bar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

#include "platform/ui/focus.h"
#include "platform/ui/icons.h"
#include "web/browser/qt/browser_widgets.h"

namespace wrenloft {

WebFindBar::WebFindBar(const platform::Icons& icons, QWidget* parent) : QWidget(parent), icons_(icons) {
  setObjectName("web.find");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 6);
  row->setSpacing(4);
  field_ = new QLineEdit(this);
  field_->setObjectName("web.find.field");
  field_->setPlaceholderText(kPlaceholder);
  field_->setAccessibleName(kPlaceholder);
  field_->setClearButtonEnabled(true);
  matches_ = new QLabel(this);
  matches_->setObjectName("web.find.matches");
  matches_->setForegroundRole(QPalette::PlaceholderText);
  previous_ = browserIconButton("chevron.up", "Previous Match", "web.find.previous", this);
  next_ = browserIconButton("chevron.down", "Next Match", "web.find.next", this);
  done_ = browserIconButton("xmark", "Done", "web.find.done", this);
  row->addWidget(field_, 1);
  row->addWidget(matches_);
  row->addWidget(previous_);
  row->addWidget(next_);
  row->addWidget(done_);
  // Emptying the field comes this way too, and find() then takes the highlights off the page.
  connect(field_, &QLineEdit::textChanged, this, [this] { find(false); });
  platform::onSubmit(field_, [this] { find(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
  platform::onExit(this, [this] { close(); });
  connect(previous_, &QToolButton::clicked, this, [this] { find(true); });
  connect(next_, &QToolButton::clicked, this, [this] { find(false); });
  connect(done_, &QToolButton::clicked, this, [this] { close(); });
  hide();
}

void WebFindBar::refreshIcons(const QColor& tint) {
  for (QToolButton* b : {previous_, next_, done_})
    b->setIcon(icons_.icon(b->property("symbol").toString().toStdString(), tint));
}

void WebFindBar::open(QWebEnginePage* page, QWidget* pageView) {
  // close() clears only the page it finds in page_, so a page being replaced has to lose its
  // highlights here.
  if (page_ && page_ != page) page_->findText(QString());
  page_ = page;
  pageView_ = pageView;
  show();
  field_->selectAll();
  field_->setFocus(Qt::ShortcutFocusReason);
  // The text left from the last use has no highlights any more, so it is searched for again at
  // once.
  if (!field_->text().isEmpty()) find(false);
}

void WebFindBar::close() {
  if (!isVisible()) return;
  // Read before hide(), because a hidden field loses the focus and the bar could no longer tell
  // that it had the keyboard.
  const bool hadKeyboard = isAncestorOf(QApplication::focusWidget());
  if (page_) page_->findText(QString());
  matches_->clear();
  hide();
  if (hadKeyboard && pageView_) pageView_->setFocus(Qt::OtherFocusReason);
}

void WebFindBar::find(bool backward) {
  // page_ is a guarded pointer: it turns null when the page is deleted, and a search then does
  // nothing.
  if (!page_) return;
  const QString text = field_->text();
  if (text.isEmpty()) {
    page_->findText(QString());
    matches_->clear();
    return;
  }
  // The engine answers later, possibly after the bar is gone, so the callback holds a guarded
  // pointer instead of this.
  QPointer<WebFindBar> self(this);
  page_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                  [self, text](const QWebEngineFindTextResult& result) {
                    // An answer for text the field no longer holds is dropped.
                    if (self && self->field_->text() == text) {
                      self->showResult(result.activeMatch(), result.numberOfMatches());
                    }
                  });
}

// Active match 2 of 5 gives "2 of 5"; a count of 0 gives the fixed text whatever the active number
// is.
void WebFindBar::showResult(int active, int matches) {
  matches_->setText(matches == 0 ? QString(kNoMatches) : QStringLiteral("%1 of %2").arg(active).arg(matches));
}

QString WebFindBar::matchesText() const { return matches_->text(); }

}  // namespace wrenloft
