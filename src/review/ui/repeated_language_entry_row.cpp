/*
 * Draws one repeated-language entry as a header with an occurrence stepper and, while the row is
 * selected and has an occurrence, a detail area with alternatives and thesaurus ideas. setValues()
 * feeds it: the header is updated in place, and the detail is thrown away and rebuilt when
 * something it shows has changed. Header widgets live as long as the row, so parts_ keeps their
 * pointers and drops the rest at each rebuild. Most clicks go out through actions_; expanding the
 * alternatives and paging through ideas change the row's own state and rebuild the detail
 * directly.
 */
#include "review/ui/repeated_language_entry_row.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/accessible_roles.h"
#include "platform/ui/theme_colors.h"
#include "review/ui/repeats_row_model.h"
#include "review/ui/review_look.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

namespace {

// A plain button whose content is its child widgets; the children let clicks through to it.
class ContentButton final : public QAbstractButton {
 public:
  explicit ContentButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The button can be reached with the Tab key, but a mouse click does not take the focus away
    // from where it was.
    setFocusPolicy(Qt::TabFocus);
  }
  // Both hints come from the child layout. Until one is installed they return an invalid size,
  // which Qt reads as no preference.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

 protected:
  // QAbstractButton leaves painting pure virtual, so it has to be defined even though the child
  // widgets draw everything.
  void paintEvent(QPaintEvent*) override {}
};

// A plain text button ("Show More"): 10 semibold in the secondary colour.
class PlainTextButton final : public QAbstractButton, public DarkAppearancePane {
 public:
  PlainTextButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFont(reviewFont(10, kSemibold));
    setCursor(Qt::PointingHandCursor);
  }
  // The colour is looked up while painting, so storing the flag and asking for a repaint is
  // enough.
  void setDarkAppearance(bool dark) override {
    dark_ = dark;
    update();
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // Two spare pixels are added to the measured width: text that measures 48 asks for 50.
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(reviewSecondary(dark_));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
  }

 private:
  bool dark_ = false;
};

// The alternatives box: thin material under a three-stop gradient, outlined in the tint.
class AlternativesBox final : public ReviewLookWidget {
 public:
  AlternativesBox(platform::Color tint, QWidget* parent) : ReviewLookWidget(parent), tint_(tint) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the outline inside the
    // widget. A 100 by 40 widget gives a box of 99 by 39 starting at 0.5, and the stroke then
    // reaches from 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(box, 8);
    // The order matters because the layers are translucent: material first, the gradient over it,
    // the outline on top so neither covers it.
    painter.fillPath(shape, thinMaterial(dark_));
    fillGradient(painter, shape, box,
                 std::array<QColor, 3>{reviewWhite(dark_ ? 0.035 : 0.34), reviewColor(tint_, dark_ ? 0.016 : 0.035, dark_),
                                       reviewColor(tc::reviewPurple(), dark_ ? 0.012 : 0.024, dark_)});
    painter.strokePath(shape, QPen(reviewColor(tint_, 0.08, dark_), 1));
  }

 private:
  platform::Color tint_;
};

// An alternative or idea item: thin material under a leading-to-trailing gradient by position,
// clipped to a rounded rectangle and outlined in the tint.
class ItemBox final : public ReviewLookWidget {
 public:
  // Only whether the position is even is kept. Positions start at 0, so the first item of a list
  // gets the even look.
  ItemBox(platform::Color tint, std::size_t position, QWidget* parent)
      : ReviewLookWidget(parent), tint_(tint), even_(position % 2 == 0) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(box, 7);
    painter.fillPath(shape, thinMaterial(dark_));
    // Even items run from slate to white and odd ones from purple to slate, so neighbours in a
    // list can be told apart. The outline below is a little fainter on odd items.
    const std::array<QColor, 2> stops =
        even_ ? std::array<QColor, 2>{reviewColor(tc::reviewSlate(), 0.055, dark_), reviewWhite(0.1)}
              : std::array<QColor, 2>{reviewColor(tc::reviewPurple(), 0.05, dark_),
                                      reviewColor(tc::reviewSlate(), 0.022, dark_)};
    fillGradient(painter, shape, box, stops, true);
    painter.strokePath(shape, QPen(reviewColor(tint_, even_ ? 0.08 : 0.06, dark_), 1));
  }

 private:
  platform::Color tint_;
  bool even_;
};

QString q(const std::u16string& text) { return toQString(text); }

// With this attribute mouse events pass the widget by and reach the button beneath, so a click on
// the words counts as a click on the row. The label is returned so the call can wrap its
// construction.
ReviewLabel* transparentLabel(ReviewLabel* label) {
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

ReviewSymbolButton::ReviewSymbolButton(std::string symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
  setFixedSize(18, 18);
  setCursor(Qt::PointingHandCursor);
  setHelpText(this, help);
}

void ReviewSymbolButton::setDarkAppearance(bool dark) {
  dark_ = dark;
  update();
}

void ReviewSymbolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pressed state is tested first and uses the accent colour. Otherwise the opacity tells an
  // enabled button, 0.8, from a disabled one, 0.3.
  const QColor color = isDown() ? reviewColor(tc::accent(), 1, dark_) : reviewPrimary(isEnabled() ? 0.8 : 0.3, dark_);
  drawReviewSymbol(painter, QRectF(rect()), symbol_, 12, color);
}

// Builds the header once and leaves its texts blank until the first setValues(). The detail is
// added below it in the same column later.
RepeatedLanguageEntryRow::RepeatedLanguageEntryRow(QWidget* parent) : WritingReviewCard(parent) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // With a fixed vertical policy the row is as tall as its size hint, so spare height in the pane
  // does not stretch it and it grows only with its content.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  buildHeader();
}

// Runs once per row. The click handlers look up actions_ when they fire and test for an empty
// function, so setValues() can swap the actions without reconnecting anything, and an action left
// unset makes the click do nothing.
void RepeatedLanguageEntryRow::buildHeader() {
  auto* header = new QWidget(this);
  headerRow_ = new QHBoxLayout(header);
  headerRow_->setContentsMargins(8, 6, 8, 6);
  headerRow_->setSpacing(8);

  auto* select = new ContentButton(header);
  auto* selectRow = new QHBoxLayout(select);
  selectRow->setContentsMargins(0, 0, 0, 0);
  selectRow->setSpacing(9);
  // The symbol and tint given here are starting values; refreshHeader() sets them from the entry.
  parts_.icon = new WritingReviewCardTypeIcon("arrow.triangle.2.circlepath", tc::reviewSlate(), 18, select);
  selectRow->addWidget(parts_.icon);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(1);
  parts_.title = transparentLabel(new ReviewLabel({}, reviewFont(12), ReviewLabel::Tone::primary, select));
  parts_.subtitle = transparentLabel(new ReviewLabel({}, reviewFont(10), ReviewLabel::Tone::secondary, select));
  texts->addWidget(parts_.title);
  texts->addWidget(parts_.subtitle);
  selectRow->addLayout(texts, 1);
  selectRow->addSpacing(8);
  auto* badge = new ReviewChip(6, 2, 0, select);
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The badge has to stay the parent of this label, because refreshHeader() reaches the badge
  // through it.
  parts_.count = transparentLabel(new ReviewLabel({}, reviewMonospacedFont(11, kSemibold), ReviewLabel::Tone::tint, badge));
  badge->row()->addWidget(parts_.count);
  selectRow->addWidget(badge);
  parts_.select = select;
  QObject::connect(select, &QAbstractButton::clicked, this, [this] {
    if (actions_.action) actions_.action();
  });
  // The stretch gives all spare width to the selecting part, while the stepper keeps its fixed
  // width.
  headerRow_->addWidget(select, 1);

  // The stepper sits beside the select button, not inside it, so stepping through occurrences does
  // not also run the row's main action.
  auto* stepper = new ReviewChip(4, 2, 4, header);
  stepper->setRadius(7);
  stepper->setFill(primaryLabelColor(), 0.065);
  stepper->setStroke(primaryLabelColor(), 0.07);
  // The fixed width keeps the arrows in place however many digits the position has. Two buttons of
  // 18 and the label's minimum of 36 take 72 of the 88, leaving 16 for padding and gaps.
  stepper->setFixedWidth(88);
  parts_.previous = new ReviewSymbolButton("chevron.left", QStringLiteral("Previous occurrence"), stepper);
  parts_.position = new ReviewLabel({}, reviewMonospacedFont(10), ReviewLabel::Tone::secondary, stepper);
  parts_.position->setAlignment(Qt::AlignCenter);
  parts_.position->setMinimumWidth(36);
  parts_.next = new ReviewSymbolButton("chevron.right", QStringLiteral("Next occurrence"), stepper);
  stepper->row()->addWidget(parts_.previous);
  stepper->row()->addWidget(parts_.position, 1);
  stepper->row()->addWidget(parts_.next);
  QObject::connect(parts_.previous, &QAbstractButton::clicked, this, [this] {
    if (actions_.previous) actions_.previous();
  });
  QObject::connect(parts_.next, &QAbstractButton::clicked, this, [this] {
    if (actions_.next) actions_.next();
  });
  headerRow_->addWidget(stepper);
  column_->addWidget(header);
}

// Entry point for new content. It can be called at every render, since equal values cost one
// comparison and touch no widget.
void RepeatedLanguageEntryRow::setValues(RepeatedLanguageEntryRowValues values,
                                         RepeatedLanguageEntryRowActions actions) {
  // Replaced before the comparison, because the callbacks may be new even when the values are
  // equal and are not compared.
  actions_ = std::move(actions);
  // hasValues_ lets the first call through even if its values happen to equal the default ones.
  if (hasValues_ && values == values_) return;
  // Compares the fields the detail is built from, and has to do so before values_ is overwritten.
  // Row index and occurrence index are left out as only the header uses them, so a row that moves
  // from place 4 to 5 keeps its detail. A field newly used in the detail must be added here, or
  // the detail would go stale.
  const bool detailChanged = !hasValues_ || values.isSelected != values_.isSelected ||
                             values.occurrence != values_.occurrence || values.entry != values_.entry ||
                             values.thesaurusLookup != values_.thesaurusLookup ||
                             values.showsThesaurus != values_.showsThesaurus ||
                             values.canLoadThesaurus != values_.canLoadThesaurus ||
                             values.lookUpAvailable != values_.lookUpAvailable;
  values_ = std::move(values);
  hasValues_ = true;
  refreshHeader();
  if (detailChanged) rebuildDetail();
}

// Changes the existing header widgets instead of replacing them, so keyboard focus on the select
// button or the stepper survives an update.
void RepeatedLanguageEntryRow::refreshHeader() {
  const RepeatedLanguageEntry& entry = values_.entry;
  const platform::Color tint = repeatRowTint(entry);
  const RepeatRowFill fill = repeatRowFill(entry, values_.isSelected, values_.rowIndex);
  setLook({tint, values_.isSelected ? 0.92 : 0.58, fill.color, fill.opacity, values_.isSelected ? 0.16 : 0.075,
           values_.isSelected ? 3.0 : 2.0});
  parts_.icon->setSymbol(isRepeatStyleGroup(entry) ? "square.stack.3d.up" : "arrow.triangle.2.circlepath");
  parts_.icon->setTint(tint);
  parts_.title->setFont(reviewFont(12, values_.isSelected ? kSemibold : 400));
  parts_.title->setFullText(q(entry.title));
  parts_.subtitle->setFullText(q(entry.subtitle));
  // A hidden label gives up its line in the layout, so a row without a subtitle is shorter.
  parts_.subtitle->setVisible(!entry.subtitle.empty());
  parts_.count->setFullText(QString::number(entry.count));
  parts_.count->setTint(tint);
  // The badge is not stored anywhere, so it is found as the count label's parent. If that parent
  // were another kind of widget, the fill would simply be skipped.
  if (auto* badge = dynamic_cast<ReviewChip*>(parts_.count->parentWidget())) badge->setFill(tint, 0.075);
  parts_.position->setFullText(repeatPositionText(values_.occurrenceIndex, entry.count));
  // The detail has no top margin of its own, so on a selected row this 3 is the gap between header
  // and detail.
  headerRow_->setContentsMargins(8, 6, 8, values_.isSelected ? 3 : 6);
  // A reader hears the row as its header says it: the words, what kind, how often.
  QStringList header{q(entry.title)};
  if (!entry.subtitle.empty()) header << q(entry.subtitle);
  header << QString::number(entry.count);
  setAccessibleName(header.join(QStringLiteral(", ")));
  // The select button is what takes keyboard focus, so it carries the same name as the row.
  parts_.select->setAccessibleName(accessibleName());
  platform::setAccessibleSelected(this, values_.isSelected);
}

// An unchanged value returns early and saves a rebuild. The choice belongs to the row and
// setValues() does not reset it, so the list stays expanded when new values rebuild the detail.
void RepeatedLanguageEntryRow::setShowsAllAlternatives(bool showsAll) {
  if (showsAll == showsAllAlternatives_) return;
  showsAllAlternatives_ = showsAll;
  rebuildDetail();
}

// A missing lookup counts as 0 ideas. The helper picks the next page from the current one and the
// number of ideas, and the rebuild then shows it.
void RepeatedLanguageEntryRow::showNextIdeaPage() {
  const std::size_t ideas = values_.thesaurusLookup ? values_.thesaurusLookup->ideas.size() : 0;
  ideaPage_ = nextThesaurusIdeaPage(ideaPage_, ideas);
  rebuildDetail();
}

// Replaces the whole detail area, or removes it if the row no longer qualifies for one. It may run
// inside the click handler of a button in that area, such as Show More, so the old widget is
// deleted later, not here. Hiding it at once keeps it from showing next to its successor until
// then.
void RepeatedLanguageEntryRow::rebuildDetail() {
  if (parts_.detail) {
    parts_.detail->hide();
    parts_.detail->deleteLater();
  }
  // Copies the header pointers into a fresh Parts, so every pointer and list belonging to the old
  // detail starts out empty instead of pointing at widgets about to be deleted. A widget added to
  // the header must be copied here too, or parts_ loses it at the next rebuild.
  Parts kept;
  kept.select = parts_.select;
  kept.icon = parts_.icon;
  kept.title = parts_.title;
  kept.subtitle = parts_.subtitle;
  kept.count = parts_.count;
  kept.previous = parts_.previous;
  kept.next = parts_.next;
  kept.position = parts_.position;
  parts_ = kept;
  // Both conditions are needed: the excerpt comes from the occurrence, and a row that is not
  // selected stays collapsed.
  if (values_.isSelected && values_.occurrence) {
    auto* detail = new QWidget(this);
    auto* stack = new QVBoxLayout(detail);
    stack->setContentsMargins(8, 0, 8, 7);
    stack->setSpacing(8);
    parts_.excerpt = new ReviewLabel(q(values_.occurrence->excerpt), reviewFont(11), ReviewLabel::Tone::secondary, detail);
    parts_.excerpt->setWrapping(2);
    stack->addWidget(parts_.excerpt);
    stack->addWidget(makeAlternativesBox(detail));
    parts_.detail = detail;
    column_->addWidget(detail);
    // A child created after its parent became visible starts out hidden.
    detail->show();
    // Done after the whole area is built, because new widgets start with the light look and would
    // keep it until the next change of appearance.
    followDarkAppearanceBelow(detail, isDark());
  }
  // Tells the surrounding layout that the height has changed, also when the detail has just gone
  // away.
  updateGeometry();
}

// Builds the box from top to bottom: title line with its buttons, caption, alternatives, a text
// for the empty case, thesaurus results. Controls that do not apply are not created, so their
// pointers in parts_ stay null and callers must test them.
QWidget* RepeatedLanguageEntryRow::makeAlternativesBox(QWidget* parent) {
  const RepeatedLanguageEntry& entry = values_.entry;
  const platform::Color tint = repeatRowTint(entry);
  // Asked once, since it decides over the button, the caption and the results section together.
  const bool offered = values_.thesaurusOffered();
  auto* box = new AlternativesBox(tint, parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);

  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  header->addWidget(new ReviewLabel(QStringLiteral("Alternatives"), reviewFont(10, kSemibold), ReviewLabel::Tone::secondary, box));
  header->addStretch(1);
  if (offered) {
    const bool loading = values_.isLoading();
    parts_.thesaurus = new WritingReviewActionButton(loading ? QStringLiteral("Loading") : QStringLiteral("Thesaurus"),
                                                     {false, tc::reviewSlate()}, box);
    parts_.thesaurus->setSymbol(loading ? "hourglass" : "books.vertical");
    parts_.thesaurus->setFont(reviewFont(10, kSemibold));
    // While a lookup is running the button stays in place with another text and symbol but is
    // disabled, so a click cannot start a second one.
    parts_.thesaurus->setEnabled(!loading);
    setHelpText(parts_.thesaurus, QStringLiteral("Load online thesaurus ideas for ") + q(entry.title));
    QObject::connect(parts_.thesaurus, &QAbstractButton::clicked, this, [this] {
      if (actions_.loadThesaurus) actions_.loadThesaurus();
    });
    header->addWidget(parts_.thesaurus);
  }
  // Look Up does not depend on the thesaurus being offered; either button can appear alone.
  if (values_.lookUpAvailable) {
    parts_.lookUp = new WritingReviewActionButton(QStringLiteral("Look Up"), {false, tc::reviewPurple()}, box);
    parts_.lookUp->setSymbol("character.book.closed");
    parts_.lookUp->setFont(reviewFont(10, kSemibold));
    setHelpText(parts_.lookUp, QStringLiteral("Open Look Up for ") + q(entry.title));
    QObject::connect(parts_.lookUp, &QAbstractButton::clicked, this, [this] {
      if (actions_.lookUpWord) actions_.lookUpWord();
    });
    header->addWidget(parts_.lookUp);
  }
  column->addLayout(header);
  if (offered) {
    parts_.caption = new ReviewLabel(repeatThesaurusCaption(values_.lookUpAvailable), reviewFont(9), ReviewLabel::Tone::tertiary, box);
    column->addWidget(parts_.caption);
  }

  const std::vector<RepeatAlternative>& alternatives = entry.alternatives;
  if (!alternatives.empty()) {
    auto* list = new QVBoxLayout();
    list->setSpacing(5);
    // The loop indexes without a check, so this count must not exceed the number of alternatives.
    const std::size_t shown = shownAlternativeCount(alternatives.size(), showsAllAlternatives_);
    for (std::size_t i = 0; i < shown; ++i) {
      const RepeatAlternative& alternative = alternatives[i];
      auto* item = new ItemBox(tint, i, box);
      auto* row = new QHBoxLayout(item);
      row->setContentsMargins(7, 5, 7, 5);
      row->setSpacing(8);
      auto* texts = new QVBoxLayout();
      texts->setSpacing(1);
      auto* word = new ReviewLabel(q(alternative.word), reviewFont(11, kSemibold), ReviewLabel::Tone::primary, item);
      texts->addWidget(word);
      if (!alternative.note.empty()) {
        texts->addWidget(new ReviewLabel(q(alternative.note), reviewFont(10), ReviewLabel::Tone::secondary, item));
      }
      row->addLayout(texts, 1);
      auto* copy = new WritingReviewActionButton(QStringLiteral("Copy"), {false, tc::reviewSlate()}, item);
      // The alternative is captured by value because the reference points into values_, which
      // setValues() replaces.
      QObject::connect(copy, &QAbstractButton::clicked, this, [this, alternative] {
        if (actions_.copyAlternative) actions_.copyAlternative(alternative);
      });
      row->addWidget(copy);
      list->addWidget(item);
      // The two lists grow in step, so the same index gives a word and its copy button.
      parts_.alternativeWords.push_back(word);
      parts_.alternativeCopies.push_back(copy);
    }
    column->addLayout(list);
    if (offersAlternativeExpansion(alternatives.size())) {
      // The text is fixed when the button is built. That suffices, because a click flips the state
      // and rebuilds the box with a new button bearing the other text.
      auto* expand = new PlainTextButton(showsAllAlternatives_ ? QStringLiteral("Show Less") : QStringLiteral("Show More"), box);
      QObject::connect(expand, &QAbstractButton::clicked, this,
                       [this] { setShowsAllAlternatives(!showsAllAlternatives_); });
      column->addWidget(expand, 0, Qt::AlignLeft);
      parts_.expand = expand;
    }
  }
  // No lookup and a lookup without ideas both count as having none. The helper may still return no
  // text, and then no label is made.
  const bool lookupHasIdeas = values_.thesaurusLookup && !values_.thesaurusLookup->ideas.empty();
  if (const std::optional<QString> empty =
          repeatAlternativesEmptyText(!alternatives.empty(), lookupHasIdeas, offered, values_.lookUpAvailable)) {
    parts_.emptyText = new ReviewLabel(*empty, reviewFont(10), ReviewLabel::Tone::secondary, box);
    parts_.emptyText->setWrapping(0);
    column->addWidget(parts_.emptyText);
  }
  // addThesaurusSection() reads the lookup without testing it, so this check is what it relies on.
  if (offered && values_.thesaurusLookup) addThesaurusSection(box, column);
  return box;
}

// Shows exactly one of four states, tested in this order: loading, error, no ideas, ideas. The
// order matters when several apply: a lookup that is loading while it still holds an earlier
// message or earlier ideas shows just the progress line. The divider comes first in all four. The
// lookup must be present when this is called.
void RepeatedLanguageEntryRow::addThesaurusSection(QWidget* box, QVBoxLayout* column) {
  const RepeatThesaurusLookup& lookup = *values_.thesaurusLookup;
  column->addWidget(new ReviewDivider(box));
  if (lookup.isLoading) {
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    auto* progress = new QProgressBar(box);
    // A range from 0 to 0 turns the bar into a busy indicator, as there is no progress to measure.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(16, 6);
    row->addWidget(progress);
    parts_.thesaurusStatus = new ReviewLabel(QStringLiteral("Loading thesaurus ideas..."), reviewFont(10), ReviewLabel::Tone::secondary, box);
    row->addWidget(parts_.thesaurusStatus, 1);
    column->addLayout(row);
    return;
  }
  if (lookup.errorMessage) {
    parts_.thesaurusStatus = new ReviewLabel(q(*lookup.errorMessage), reviewFont(10), ReviewLabel::Tone::secondary, box);
    parts_.thesaurusStatus->setWrapping(0);
    column->addWidget(parts_.thesaurusStatus);
    return;
  }
  // Reached when the lookup is neither loading nor failed, so the text really means an empty
  // result.
  if (lookup.ideas.empty()) {
    parts_.thesaurusStatus = new ReviewLabel(QStringLiteral("No thesaurus ideas found."), reviewFont(10), ReviewLabel::Tone::secondary, box);
    column->addWidget(parts_.thesaurusStatus);
    return;
  }
  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  header->addWidget(new ReviewLabel(QStringLiteral("Thesaurus ideas"), reviewFont(10, kSemibold), ReviewLabel::Tone::secondary, box));
  header->addStretch(1);
  // The button is left out when the helper sees no further ideas to offer for this count. Its
  // click stays within the row and goes to showNextIdeaPage().
  if (offersMoreThesaurusIdeas(lookup.ideas.size())) {
    parts_.moreIdeas = new ReviewSymbolButton("arrow.clockwise", QStringLiteral("Show more thesaurus ideas"), box);
    QObject::connect(parts_.moreIdeas, &QAbstractButton::clicked, this, [this] { showNextIdeaPage(); });
    header->addWidget(parts_.moreIdeas);
  }
  column->addLayout(header);
  column->addWidget(new ReviewLabel(QStringLiteral("May not match this context."), reviewFont(9), ReviewLabel::Tone::tertiary, box));
  // begin is the first idea shown and end is one past the last. The loop uses both as indexes
  // without checking them against the list.
  const ThesaurusIdeaPage page = thesaurusIdeaPage(lookup.ideas.size(), ideaPage_);
  const platform::Color tint = repeatRowTint(values_.entry);
  for (std::size_t i = page.begin; i < page.end; ++i) {
    const RepeatThesaurusIdea& idea = lookup.ideas[i];
    // The position counts from the start of the page, so each page opens with the even look. On a
    // page beginning at 5, idea 5 gets position 0, where its plain index would have made it odd.
    auto* item = new ItemBox(tint, i - page.begin, box);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(7, 5, 7, 5);
    row->setSpacing(8);
    auto* word = new ReviewLabel(q(idea.word), reviewFont(11, kSemibold), ReviewLabel::Tone::primary, item);
    row->addWidget(word, 1);
    auto* copy = new WritingReviewActionButton(QStringLiteral("Copy"), {false, tc::reviewSlate()}, item);
    copy->setSymbol("doc.on.doc");
    auto* use = new WritingReviewActionButton(QStringLiteral("Use"), {false, tc::reviewGreen()}, item);
    use->setSymbol("arrow.left.arrow.right");
    setHelpText(use, QStringLiteral("Replace this occurrence with ") + q(idea.word));
    // Both handlers hold their own copy of the idea, since the lookup it comes from can be
    // replaced while the button still exists.
    QObject::connect(copy, &QAbstractButton::clicked, this, [this, idea] {
      if (actions_.copyThesaurusIdea) actions_.copyThesaurusIdea(idea);
    });
    QObject::connect(use, &QAbstractButton::clicked, this, [this, idea] {
      if (actions_.replaceThesaurusIdea) actions_.replaceThesaurusIdea(idea);
    });
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addWidget(copy);
    buttons->addWidget(use);
    row->addLayout(buttons);
    column->addWidget(item);
    // The three lists stay parallel and count from the start of the page: on a page beginning at
    // 5, idea 7 is at index 2 in each.
    parts_.ideaWords.push_back(word);
    parts_.ideaCopies.push_back(copy);
    parts_.ideaUses.push_back(use);
  }
}

}  // namespace wrenloft
