/*
 * Builds the row of formatting controls and turns button clicks and menu choices into requests to
 * the store. The constructor fills entries_ in display order, and the later methods walk that list
 * to switch form, colour the buttons, measure a width or list what shows. An entry with two
 * buttons swaps one for the other, a menu entry blanks its text, and the rest stay the same in
 * both forms.
 */
#include "ui/markdown_formatting_bar.h"

#include <QHBoxLayout>
#include <QMenu>

#include "model/editor_commands.h"
#include "platform/ui/accessible_roles.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

using Kind = MarkdownCommand::Kind;

}  // namespace

MarkdownFormattingBar::MarkdownFormattingBar(WrenloftStore& store, QWidget* parent) : QWidget(parent), store_(store) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);

  // Returns a handler that holds its own copy of the command, because it runs long after the
  // constructor's locals and item tables are gone.
  auto send = [this](MarkdownCommand command) { return [this, command] { store_.requestMarkdownCommand(command); }; };
  auto textButton = [&](const char* title, QFont::Weight weight, bool italic, bool strike, std::function<void()> act) {
    return new BottomBarTextButton(QString::fromUtf8(title), weight, italic, strike, std::move(act), this);
  };
  auto iconButton = [&](const char* symbol, std::function<void()> action) {
    auto* button = new StyledButton(StyledButton::Kind::icon, QString(), this);
    button->setSymbol(symbol);
    button->setFixedSize(BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(action));
    return button;
  };

  paragraphMenu_ = new QMenu(this);
  const struct {
    const char* title;
    MarkdownCommand command;
  } paragraphItems[] = {{"Body", MarkdownCommand::of(Kind::body)},
                        {"Heading 1", MarkdownCommand::heading(1)},
                        {"Heading 2", MarkdownCommand::heading(2)},
                        {"Heading 3", MarkdownCommand::heading(3)}};
  for (const auto& item : paragraphItems) {
    QObject::connect(paragraphMenu_->addAction(QString::fromUtf8(item.title)), &QAction::triggered, this,
                     send(item.command));
  }
  listMenu_ = new QMenu(this);
  const struct {
    const char* title;
    Kind kind;
  } listItems[] = {{"Bulleted List", Kind::bulletedList}, {"Numbered List", Kind::numberedList},
                   {"Task List", Kind::taskList}};
  for (const auto& item : listItems) {
    QObject::connect(listMenu_->addAction(QString::fromUtf8(item.title)), &QAction::triggered, this,
                     send(MarkdownCommand::of(item.kind)));
  }

  // Menu entries have no compact button: addMenu() leaves a title property on the button, by which
  // updateForm() and widthFor() tell them apart.
  entries_.push_back({addMenu("Body", "text.alignleft", paragraphMenu_), nullptr, "Body"});
  entries_.push_back({addMenu("List", "list.bullet", listMenu_), nullptr, "List"});
  entries_.push_back({textButton("Quote", QFont::Normal, false, false, send(MarkdownCommand::of(Kind::blockquote))),
                      iconButton("quote.opening", send(MarkdownCommand::of(Kind::blockquote))), "Quote"});
  divider_ = new BarDivider(this);
  entries_.push_back({textButton("B", QFont::Bold, false, false, send(MarkdownCommand::of(Kind::bold))), nullptr, "Bold"});
  entries_.push_back(
      {textButton("I", QFont::Normal, true, false, send(MarkdownCommand::of(Kind::italic))), nullptr, "Italic"});
  entries_.push_back({textButton("S", QFont::Normal, false, true, send(MarkdownCommand::of(Kind::strikethrough))),
                      nullptr, "Strikethrough"});
  entries_.push_back({textButton("Link", QFont::Normal, false, false, send(MarkdownCommand::of(Kind::link))),
                      iconButton("link", send(MarkdownCommand::of(Kind::link))), "Link"});
  entries_.push_back({textButton("Code", QFont::Normal, false, false, send(MarkdownCommand::of(Kind::inlineCode))),
                      iconButton("chevron.left.forwardslash.chevron.right", send(MarkdownCommand::of(Kind::inlineCode))),
                      "Code"});
  entries_.push_back({iconButton("curlybraces", send(MarkdownCommand::of(Kind::codeBlock))), nullptr, "Code Block"});
  entries_.push_back({iconButton("tablecells", send(MarkdownCommand::of(Kind::table))), nullptr, "Table"});
  entries_.push_back({iconButton("text.badge.plus", send(MarkdownCommand::of(Kind::footnote))), nullptr, "Footnote"});
  entries_.push_back(
      {iconButton("minus", send(MarkdownCommand::of(Kind::horizontalRule))), nullptr, "Horizontal Rule"});
  // The marker is an editor text command, so it takes another store request than send() does; both
  // forms share this handler.
  auto marker = [this] { store_.requestEditorTextCommand(EditorTextCommand::of(EditorTextCommand::Kind::insertMarker)); };
  entries_.push_back({textButton("Marker", QFont::Normal, false, false, marker),
                      textButton("%%", QFont::Normal, false, false, marker), "Insert Marker (%%)"});

  // Both forms go into the row side by side. A hidden widget takes neither width nor spacing in a
  // Qt box layout, so only the shown one counts.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Index 3 is the Bold entry, so the divider follows Body, List and Quote. Adding or removing
    // an entry before Bold means changing this number too.
    if (i == 3) row->addWidget(divider_, 0, Qt::AlignVCenter);
    for (StyledButton* button : {entries_[i].full, entries_[i].compact}) {
      if (!button) continue;
      setHelpText(button, QString::fromStdString(entries_[i].help));
      row->addWidget(button, 0, Qt::AlignVCenter);
    }
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Each control has a full and a compact form, one of them hidden: a reader finds the shown one.
  platform::setAccessibleRole(this, QAccessible::Grouping);
  updateForm();
}

StyledButton* MarkdownFormattingBar::addMenu(const char* title, const char* symbol, QMenu* menu) {
  auto* button = new StyledButton(StyledButton::Kind::text, QString::fromUtf8(title), this);
  button->setSymbol(symbol);
  button->setFont(BottomBarTextButton::labelFont(QFont::Normal, false, false));
  // The title is kept apart from the text, since the compact form empties the text and the full
  // form needs it back.
  button->setProperty("menuTitle", QString::fromUtf8(title));
  // The menu opens above the bar, at the button's leading edge.
  QObject::connect(button, &QAbstractButton::clicked, button, [button, menu] {
    // The size hint stands in for the menu's height, which is not settled before it shows. With
    // the button's top at y = 900 and a hint of 120, the menu opens at y = 780 and ends at the
    // button.
    const QPoint top = button->mapToGlobal(QPoint(0, 0));
    menu->popup(QPoint(top.x(), top.y() - menu->sizeHint().height()));
  });
  return button;
}

void MarkdownFormattingBar::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  updateForm();
}

// Applies compact_ to the entries, then resizes the bar to its new content. The constructor calls
// it directly, as setCompact() returns early when the form is unchanged.
void MarkdownFormattingBar::updateForm() {
  for (const Entry& entry : entries_) {
    if (entry.compact) {
      entry.full->setVisible(!compact_);
      entry.compact->setVisible(compact_);
    } else if (entry.full->property("menuTitle").isValid()) {
      // The menus keep their symbol and show their title only in the full form.
      entry.full->setText(compact_ ? QString() : entry.full->property("menuTitle").toString());
      entry.full->updateGeometry();
    }
  }
  adjustSize();
  platform::accessibleChildrenChanged(this);
}

// Colours the hidden forms as well, so a later switch of form needs no recolouring.
void MarkdownFormattingBar::setDarkAppearance(bool dark) {
  dark_ = dark;
  for (const Entry& entry : entries_) {
    for (StyledButton* button : {entry.full, entry.compact}) {
      if (button) button->setDark(dark);
    }
  }
  divider_->setDark(dark);
}

// Adds up size hints rather than reading the current width, so a caller can ask about the form
// that is not showing. For a menu, sizeHintFor() measures with the title or with no text while the
// button keeps its own.
int MarkdownFormattingBar::widthFor(bool compact) const {
  int width = divider_->minimumWidth();
  for (const Entry& entry : entries_) {
    if (entry.compact) {
      width += (compact ? entry.compact : entry.full)->sizeHint().width();
    } else if (const QVariant title = entry.full->property("menuTitle"); title.isValid()) {
      width += entry.full->sizeHintFor(compact ? QString() : title.toString()).width();
    } else {
      width += entry.full->sizeHint().width();
    }
  }
  const auto* row = static_cast<const QHBoxLayout*>(layout());
  const QMargins margins = row->contentsMargins();
  // Thirteen entries and the divider make fourteen shown items with thirteen gaps, so the gap
  // count equals the entry count: 13 × 4 = 52 pixels of spacing.
  return width + row->spacing() * static_cast<int>(entries_.size()) + margins.left() + margins.right();
}

std::vector<MarkdownFormattingBar::Control> MarkdownFormattingBar::visibleControls() const {
  std::vector<Control> controls;
  for (const Entry& entry : entries_) {
    controls.push_back({entry.help, entry.compact && compact_ ? entry.compact : entry.full});
  }
  return controls;
}

}  // namespace wrenloft
