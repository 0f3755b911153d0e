/*
 * Shows one keyboard binding and turns edits of it into proposals. A finished key draft and a
 * modifier click each build a complete binding and pass it to the callback, while the row's own
 * copy stays as it was. The owner answers through setShortcut, which replaces that copy and
 * refreshes the label and the toggles from it. Until then the controls are put back to the last
 * accepted binding, so a refused proposal leaves no trace on screen.
 */
#include "app/shortcut_editor_row.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/settings_section.h"
#include "app/shortcuts.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

// Indexed by the modifier's numeric value, as toggles_ is, so the order here has to follow the
// enumerators.
constexpr std::array<const char*, 4> kModifierTooltips = {"Command", "Shift", "Option", "Control"};

// The key field keeps Return to itself: it commits the draft, and must not also press the
// sheet's default button.
class KeyField final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // The base class goes first because it emits editingFinished for Return, which commits the
  // draft. Accepting afterwards overrides what the base left on the event and stops it from
  // travelling on to the parent.
  void keyPressEvent(QKeyEvent* event) override {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
  }
};

// The length is passed along because a view need not end in a null character.
QString qtext(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace

QString ShortcutEditorRow::bindingText(const AppKeyBinding& binding) {
  const QString text = shortcutText(binding);
  return text.isEmpty() ? QStringLiteral("Unassigned") : text;
}

QString ShortcutEditorRow::modifierText(ShortcutModifier modifier) {
  // The modifier needs a key beside it: a binding with a blank key has no text at all.
  AppKeyBinding probe{u"a", {modifier}};
  QString text = shortcutText(probe);
  // "Ctrl+A" → "Ctrl".
  const qsizetype plus = text.lastIndexOf('+');
  // The last plus is the one in front of the probe's letter. A text without a plus, or with one
  // only at the start, comes back whole.
  return plus > 0 ? text.left(plus) : text;
}

// Builds the widgets once and leaves their state to showShortcut at the end, which is why the loop
// below never checks a toggle itself.
ShortcutEditorRow::ShortcutEditorRow(AppShortcutAction action, AppKeyBinding shortcut, OnChange onChange,
                                     QWidget* parent)
    : QWidget(parent),
      action_(action),
      shortcut_(std::move(shortcut)),
      onChange_(std::move(onChange)),
      binding_(settingsLabel({}, 11, QFont::DemiBold)),
      keyField_(new KeyField(this)) {
  setObjectName(QString::fromUtf8(toRaw(action).data(), qsizetype(toRaw(action).size())));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(9, 9, 9, 9);
  row->setSpacing(6);
  // The desktop's modifier names ("Meta+Ctrl+Alt+Space") are wider than glyphs: the binding sits
  // under the title in one column that takes the row's free width, so neither is ever clipped.
  auto* titleColumn = new QWidget(this);
  auto* titleStack = new QVBoxLayout(titleColumn);
  titleStack->setContentsMargins(0, 0, 0, 0);
  titleStack->setSpacing(2);
  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(6);
  QLabel* title = settingsLabel(qtext(wrenloft::title(action)), 13, QFont::Medium);
  title->setObjectName(QStringLiteral("title"));
  title->setToolTip(platform::plainToolTip(title->text()));
  titleRow->addWidget(title);
  // Only this action gets the badge, and further down the problem label. In other rows both
  // pointers stay null, so users of the accessors must test them.
  if (action == AppShortcutAction::writeAnywhere) {
    badge_ = settingsLabel(QStringLiteral("Global"), 10, QFont::DemiBold);
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setStyleSheet(QStringLiteral("QLabel { color: rgb(82,138,224); background: rgba(82,138,224,41);"
                                         " border-radius: 8px; padding: 2px 4px; }"));
    titleRow->addWidget(badge_);
  }
  titleRow->addStretch(1);
  titleStack->addLayout(titleRow);
  QFont mono = binding_->font();
  mono.setFamily(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  binding_->setFont(mono);
  binding_->setStyleSheet(QStringLiteral("QLabel { color: rgb(82,138,224); }"));
  titleStack->addWidget(binding_);
  if (action == AppShortcutAction::writeAnywhere) {
    problem_ = settingsLabel({}, 11, QFont::Medium);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    // A hidden label takes no room in the layout, so the row stays compact until setProblem brings
    // a text.
    problem_->hide();
    titleStack->addWidget(problem_);
  }
  row->addWidget(titleColumn, 1);
  keyField_->setPlaceholderText(QStringLiteral("Key"));
  // The row reads as its command; its field and switches belong to it.
  platform::setAccessibleRole(this, QAccessible::Grouping);
  setAccessibleName(title->text());
  keyField_->setAccessibleName(title->text() + QStringLiteral(" Key"));
  keyField_->setFixedWidth(46);
  row->addWidget(keyField_);
  auto* toggles = new QHBoxLayout;
  toggles->setSpacing(3);
  for (ShortcutModifier modifier : kAllShortcutModifiers) {
    auto* toggle = new QToolButton(this);
    toggle->setText(modifierText(modifier));
    toggle->setToolTip(QString::fromLatin1(kModifierTooltips[size_t(modifier)]));
    toggle->setAccessibleName(toggle->toolTip());
    toggle->setCheckable(true);
    toggle->setMinimumSize(24, 24);
    QFont font = toggle->font();
    font.setPixelSize(11);
    font.setBold(true);
    toggle->setFont(font);
    toggle->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 2px 4px; border-radius: 6px; border: 1px solid rgba(0,0,0,23); background: transparent; }"
        "QToolButton:checked { background: rgba(82,138,224,46); border: 1px solid rgba(82,138,224,115); }"));
    // Tab reaches the toggle but a click does not move the focus to it, so clicking one while a
    // key is being typed does not end the editing and commit the draft.
    toggle->setFocusPolicy(Qt::TabFocus);
    // This signal comes after the button has flipped itself. setChecked does not emit it, so
    // showShortcut can set the state without proposing anything.
    connect(toggle, &QToolButton::clicked, this, [this, toggle, modifier] {
      // The toggle shows the store's binding, never its own click.
      toggle->setChecked(shortcut_.modifiers.contains(modifier));
      toggleModifier(modifier);
    });
    // The 10 covers the style sheet's 4-pixel padding and 1-pixel border on both sides. A name 30
    // pixels wide gives 40; one of 9 gives 19 and is raised to 24.
    toggle->setMinimumWidth(std::max(24, toggle->fontMetrics().horizontalAdvance(toggle->text()) + 10));
    toggles_[size_t(modifier)] = toggle;
    toggles->addWidget(toggle);
  }
  row->addLayout(toggles);
  // Return and leaving the field both end the editing.
  connect(keyField_, &QLineEdit::editingFinished, this, [this] { commitKeyDraft(); });
  // Setting the text from code does not emit editingFinished, so this proposes nothing.
  keyField_->setText(QString::fromStdU16String(shortcut_.key));
  showShortcut();
}

void ShortcutEditorRow::setShortcut(const AppKeyBinding& shortcut) {
  // Has to be worked out before the assignment below overwrites the old key.
  const bool keyChanged = shortcut.key != shortcut_.key;
  shortcut_ = shortcut;
  const QString key = QString::fromStdU16String(shortcut_.key);
  // With key "b" stored and "x" typed, an update that only adds a modifier leaves "x" in the
  // field. The second test avoids a needless setText, which would move the cursor and drop the
  // undo history.
  if (keyChanged && keyField_->text() != key) keyField_->setText(key);
  showShortcut();
}

void ShortcutEditorRow::showShortcut() {
  binding_->setText(bindingText(shortcut_));
  for (ShortcutModifier modifier : kAllShortcutModifiers) {
    toggles_[size_t(modifier)]->setChecked(shortcut_.modifiers.contains(modifier));
  }
}

void ShortcutEditorRow::setProblem(const QString& problem) {
  if (!problem_) return;
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  // A reader hears it with the row.
  setAccessibleDescription(problem);
  paintProblem();
}

// The colour is picked for the look at the time of the call, so this runs both when a problem is
// set and when the row is shown.
void ShortcutEditorRow::paintProblem() {
  if (!problem_) return;
  // A warning red that reads at 4.5:1 on the row's paper in either look.
  QPalette palette = problem_->palette();
  palette.setColor(QPalette::WindowText, isSettingsDark(this) ? QColor(255, 138, 128) : QColor(176, 32, 24));
  problem_->setPalette(palette);
}

void ShortcutEditorRow::commitKeyDraft() {
  const std::u16string draft = keyField_->text().toStdU16String();
  // Return, loss of focus and hiding can follow one another. After the first commit the field
  // matches the current key again, so the later ones stop here and the proposal goes out once.
  if (draft == shortcut_.key) return;
  // The draft is passed on as typed, untrimmed and possibly empty; judging it is up to the
  // receiver.
  const AppKeyBinding proposed{draft, shortcut_.modifiers};
  // The field shows the current key until the store's answer arrives through setShortcut.
  keyField_->setText(QString::fromStdU16String(shortcut_.key));
  // Called last, with the field already reset: if the callback moves the focus or hides the row,
  // commitKeyDraft runs again and finds nothing to commit.
  if (onChange_) onChange_(proposed);
}

void ShortcutEditorRow::toggleModifier(ShortcutModifier modifier) {
  // Changes a copy. With command set, a click on shift proposes command and shift, while shortcut_
  // keeps command alone until setShortcut is called.
  ShortcutModifierSet modifiers = shortcut_.modifiers;
  if (modifiers.contains(modifier)) {
    modifiers.erase(modifier);
  } else {
    modifiers.insert(modifier);
  }
  if (onChange_) onChange_(AppKeyBinding{shortcut_.key, modifiers});
}

void ShortcutEditorRow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  paintProblem();
  keyField_->setText(QString::fromStdU16String(shortcut_.key));
}

void ShortcutEditorRow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A draft still in the field is proposed now, because the next showEvent overwrites the field
  // with the current key.
  commitKeyDraft();
}

void ShortcutEditorRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = isSettingsDark(this);
  QPainterPath shape;
  // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres. For a width of 200
  // the path runs from 0.5 to 199.5 and the stroke just fills 0 to 200 without being cut off.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  QColor paper = toQColor(platform::ThemeColors::paper(), dark);
  paper.setAlphaF(0.86);
  painter.fillPath(shape, paper);
  painter.setPen(QPen(toQColor(platform::ThemeColors::hairline(), dark), 1));
  painter.drawPath(shape);
}

}  // namespace wrenloft
