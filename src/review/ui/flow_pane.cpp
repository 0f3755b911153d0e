/*
 * Shows sentence structure notes as grouped rows whose buttons step through an entry's notes and
 * apply fixes. evaluate copies the report and mode from the store, and build lays out a mode
 * picker, heading and groups from those copies. makeRow binds the callbacks that lead a click back
 * into state_ and the store; selecting a note or folding a group then asks for another render
 * through renderSoon. Across rebuilds, rows_ and previousRows_ let a row whose inputs are
 * unchanged be used again instead of made anew.
 */
#include "review/ui/flow_pane.h"

#include <utility>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "review/flow/flow_suggestions.h"
#include "review/ui/review_card_frame.h"
#include "review/ui/review_pane_parts.h"
#include "review/ui/review_path_card.h"
#include "ui/bar_views.h"
#include "ui/review_option_titles.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// The length is passed because a string_view need not end in a zero; fromUtf16 copies the
// characters, so the result may outlive the view.
QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// The circle of a row's confidence: a dot, or a ring for low confidence.
class ConfidenceMarker final : public ReviewLookWidget {
 public:
  ConfidenceMarker(ConfidenceMarkerLook look, QWidget* parent) : ReviewLookWidget(parent), look_(look) {
    setFixedSize(8, 8);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect());
    if (look_.fill != ReviewInk::none) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(reviewInkColor(look_.fill, dark_, look_.fillOpacity));
      painter.drawEllipse(circle);
    }
    if (look_.ring != ReviewInk::none) {
      // A pen straddles its path, so the ellipse shrinks by half the pen width on each side to
      // keep the ring inside the 8 by 8 square. A width of 2 gives an inset of 1 and a path 6
      // across.
      const double inset = look_.ringWidth / 2;
      painter.setPen(QPen(reviewInkColor(look_.ring, dark_, look_.ringOpacity), look_.ringWidth));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
  }

 private:
  ConfidenceMarkerLook look_;
};

// The plate behind a row's previous / position / next controls.
class NoteNavigator final : public ReviewLookWidget {
 public:
  explicit NoteNavigator(QWidget* parent) : ReviewLookWidget(parent) { setFixedWidth(88); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one-wide stroke lies wholly inside the widget instead of being clipped
    // at its edge.
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7);
    painter.fillPath(shape, reviewPrimary(0.065, dark_));
    painter.strokePath(shape, QPen(reviewPrimary(0.07, dark_), 1));
  }
};

// A group's title directly followed by its note count.
QWidget* makeGroupTitle(const QString& title, const QString& count) {
  auto* label = new QWidget;
  auto* row = new QHBoxLayout(label);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(makeSectionTitle(title));
  row->addWidget(makeReviewText(count, {.size = 11, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary,
                                        .opacity = 0.8, .lines = std::nullopt, .monospaced = true}));
  return label;
}

QAbstractButton* chevronButton(const char* symbol, const QString& help, QWidget* parent) {
  auto* button = new ReviewPlainButton(parent);
  button->setFixedSize(18, 18);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* glyph = new WritingReviewSymbolView(symbol, 10, false, button);
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(glyph, 0, Qt::AlignCenter);
  setHelpText(button, help);
  return button;
}

}  // namespace

// ---- Row ----

SentenceStructureEntryRow::SentenceStructureEntryRow(Inputs inputs, QWidget* parent)
    : ReviewLookWidget(parent), inputs_(std::move(inputs)) {
  // The parameter has been moved from by now, so these references point into inputs_.
  const auto& entry = inputs_.entry;
  const auto& note = inputs_.note;
  title_ = QString::fromStdU16String(sentenceStructureRowTitle(entry, note));
  const auto count = static_cast<std::int64_t>(entry.notes.size());
  // noteIndex counts from zero: index 0 of three notes reads 1/3. An entry without notes reads
  // 1/1, as the total is held at one or more, while the count column shows 0.
  position_ = QString::number(inputs_.noteIndex + 1) + QLatin1Char('/') + QString::number(std::max<std::int64_t>(count, 1));

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  auto* main = new QHBoxLayout;
  main->setContentsMargins(8, 7, 8, 7);
  main->setSpacing(8);

  auto* noteButton = new ReviewPlainButton(this);
  auto* label = new QHBoxLayout(noteButton);
  label->setContentsMargins(0, 0, 0, 0);
  label->setSpacing(8);
  label->addWidget(new ConfidenceMarker(confidenceMarkerLook(note), noteButton), 0, Qt::AlignVCenter);
  QLabel* glyph = makeReviewText(qt(sentenceStructureActionGlyph(note)),
                                      {.size = 15, .weight = kSemibold, .lines = std::nullopt, .monospaced = true});
  glyph->setFixedWidth(18);
  glyph->setAlignment(Qt::AlignCenter);
  label->addWidget(glyph);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(makeReviewText(title_, {.size = 12, .weight = inputs_.isSelected ? kSemibold : 400,
                                           .lines = std::nullopt}));
  if (note) {
    texts->addWidget(makeReviewText(
        qt(note->excerpt),
        {.size = 11, .tone = inputs_.quiet ? ReviewLabel::Tone::tertiary : ReviewLabel::Tone::secondary, .lines = 2}));
  }
  label->addLayout(texts, 1);
  label->addSpacing(6);
  QLabel* countLabel = makeReviewText(
      QString::number(count),
      {.size = 12, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary, .lines = std::nullopt, .monospaced = true});
  countLabel->setFixedWidth(28);
  countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->addWidget(countLabel);
  // Has to run after the labels, including the nested text column, have joined the button's
  // layout, since that is what makes them its children. Without the attribute a child could take
  // the mouse events meant for the button.
  for (QWidget* child : noteButton->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  setHelpText(noteButton, note ? qt(note->explanation) : qt(wrenloft::title(entry.category)));
  noteButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  connect(noteButton, &QAbstractButton::clicked, this, [this] {
    if (inputs_.action) inputs_.action();
  });
  noteButton_ = noteButton;
  main->addWidget(noteButton, 1);

  auto* navigator = new NoteNavigator(this);
  auto* nav = new QHBoxLayout(navigator);
  nav->setContentsMargins(4, 2, 4, 2);
  nav->setSpacing(4);
  previousButton_ = chevronButton("chevron.left", QStringLiteral("Previous note"), navigator);
  nextButton_ = chevronButton("chevron.right", QStringLiteral("Next note"), navigator);
  connect(previousButton_, &QAbstractButton::clicked, this, [this] {
    if (inputs_.previous) inputs_.previous();
  });
  connect(nextButton_, &QAbstractButton::clicked, this, [this] {
    if (inputs_.next) inputs_.next();
  });
  QLabel* position = makeReviewText(
      position_, {.size = 10, .tone = ReviewLabel::Tone::secondary, .lines = std::nullopt, .monospaced = true});
  // Fits the plate's fixed width: 88 less margins of 8, two 18-wide buttons and two gaps of 4
  // leaves 36.
  position->setMinimumWidth(36);
  position->setAlignment(Qt::AlignCenter);
  nav->addWidget(previousButton_);
  nav->addWidget(position, 1);
  nav->addWidget(nextButton_);
  main->addWidget(navigator, 0, Qt::AlignVCenter);
  stack->addLayout(main);

  const auto& card = inputs_.suggestion;
  if (card && !card->isReviewOnly && !card->options.empty()) {
    auto* fixes = new QHBoxLayout;
    fixes->setContentsMargins(8, 0, 8, 7);
    fixes->setSpacing(6);
    fixes->addStretch(1);
    for (const WritingReviewSuggestionOption& option : card->options) {
      QAbstractButton* button = makeReviewActionButton(QString::fromStdU16String(punctuationFixButtonTitle(option)),
                                                       false, ReviewTint::blue, this);
      // The click comes after this loop has ended, so the handler captures copies of the card and
      // the option.
      const WritingReviewSuggestion suggestion = *card;
      connect(button, &QAbstractButton::clicked, this, [this, suggestion, option] {
        if (inputs_.apply) inputs_.apply(suggestion, option);
      });
      fixes->addWidget(button);
      fixButtons_.push_back(button);
    }
    stack->addLayout(fixes);
  }
  if (inputs_.quiet && !inputs_.isSelected) {
    // Rhythm rows stay in the background until they are picked.
    auto* effect = new QGraphicsOpacityEffect(this);
    // The effect is set once and not removed: picking the row changes isSelected, which makes
    // shows refuse it and a fresh row take its place.
    effect->setOpacity(0.82);
    setGraphicsEffect(effect);
  }
}

void SentenceStructureEntryRow::paintEvent(QPaintEvent*) {
  if (!inputs_.isSelected) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(continuousRoundedRect(QRectF(rect()), 8), reviewColor(reviewTint(ReviewTint::blue), 0.15, dark_));
}

// ---- Pane ----

SentenceStructurePane::SentenceStructurePane(WrenloftStore& store, QWidget* parent) : ReviewToolPane(store, parent) {
  setObjectName(QStringLiteral("SentenceStructurePane"));
  start();
}

// The build methods read these copies, so they must be refreshed before a build; makeRow also asks
// the store for the current text.
void SentenceStructurePane::evaluate() {
  report_ = store().sentenceStructureReport.get();
  mode_ = store().writingReviewMode.get();
}

// Tells whether a kept row would look and act the same for new inputs, so a field that changes the
// row's look has to be compared here or the row goes stale. The callbacks are not compared:
// makeRow builds them from the pane and an equal entry, so the old ones do the same work.
bool SentenceStructureEntryRow::shows(const Inputs& inputs) const {
  return inputs_.isSelected == inputs.isSelected && inputs_.noteIndex == inputs.noteIndex &&
         inputs_.quiet == inputs.quiet && inputs_.entry == inputs.entry && inputs_.note == inputs.note &&
         inputs_.suggestion == inputs.suggestion;
}

// rows_ starts empty and is refilled by makeRow, which looks for reusable rows in previousRows_.
// The layout work sits in buildRows so that its early return for an empty report still reaches the
// clear below; skipping that would leave pointers to old rows behind.
void SentenceStructurePane::build(QVBoxLayout* stack) {
  previousRows_ = std::exchange(rows_, {});
  buildRows(stack);
  // What was not kept goes with the old stack.
  previousRows_.clear();
}

void SentenceStructurePane::buildRows(QVBoxLayout* stack) {
  stack->addWidget(new WritingReviewModePicker(
      mode_, [this](WritingReviewMode mode) { store().writingReviewMode.set(mode); }));

  auto* heading = new QVBoxLayout;
  heading->setSpacing(4);
  QLabel* title = makeReviewText(qt(report_.sectionTitle), {.size = 18, .weight = kSemibold, .lines = 2});
  heading->addWidget(title);
  heading->addWidget(makeReviewText(qt(report_.sectionSubtitle), {.size = 12, .tone = ReviewLabel::Tone::secondary}));
  stack->addLayout(heading);

  if (report_.entries.empty()) {
    auto* quiet = new QVBoxLayout;
    quiet->setSpacing(6);
    quiet->addWidget(new ReviewDivider);
    quiet->addWidget(makeReviewText(QStringLiteral("This section is quiet."),
                                    {.size = 14, .weight = kSemibold}));
    quiet->addWidget(makeReviewText(
        QStringLiteral("Wrenloft did not find punctuation decisions that need a closer look."),
        {.size = 12, .tone = ReviewLabel::Tone::secondary}));
    stack->addLayout(quiet);
    return;
  }
  auto* groups = new QVBoxLayout;
  groups->setSpacing(10);
  for (SentenceStructureDisplayGroup group : kAllSentenceStructureDisplayGroups) {
    const std::vector<SentenceStructureDisplayEntry> entries = displayEntries(report_, group);
    if (!entries.empty()) groups->addWidget(makeGroup(group, entries));
  }
  stack->addLayout(groups);
}

// Lays out one group. The stronger group has a plain title and is open at all times; the others
// get a clickable header, and their open state lives in state_, so it lasts across rebuilds.
QWidget* SentenceStructurePane::makeGroup(SentenceStructureDisplayGroup group,
                                          const std::vector<SentenceStructureDisplayEntry>& entries) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(group == SentenceStructureDisplayGroup::stronger ? 7 : 0);

  const QString count = QString::number(displayNoteCount(entries));
  bool open = true;
  QWidget* groupTitle = makeGroupTitle(qt(title(group)), count);
  if (group == SentenceStructureDisplayGroup::stronger) {
    layout->addWidget(groupTitle, 0, Qt::AlignLeft);
  } else {
    open = group == SentenceStructureDisplayGroup::worthALook ? state_.isWorthALookExpanded : state_.isRhythmExpanded;
    QAbstractButton* header = makeDisclosureHeader(groupTitle, open);
    header->setAccessibleName(qt(title(group)) + QLatin1Char(' ') + count);
    // groupHeader finds the header again by this property, so name and value type have to agree
    // there.
    header->setProperty("displayGroup", static_cast<int>(group));
    connect(header, &QAbstractButton::clicked, this, [this, group] { toggleGroup(group); });
    layout->addWidget(header);
  }
  // A folded group builds no rows, so they are absent from rows_ and are made anew when it opens.
  if (!open) return widget;
  auto* rows = new QVBoxLayout;
  rows->setSpacing(0);
  rows->setContentsMargins(0, group == SentenceStructureDisplayGroup::stronger ? 0 : 5, 0, 0);
  for (const SentenceStructureDisplayEntry& entry : entries) {
    rows->addWidget(makeRow(entry, group == SentenceStructureDisplayGroup::rhythm));
  }
  layout->addLayout(rows);
  return widget;
}

// Works out what the row should show, then reuses the old row with that id if shows agrees, or
// makes a new one. An entry without notes gets neither note nor suggestion.
QWidget* SentenceStructurePane::makeRow(const SentenceStructureDisplayEntry& entry, bool quiet) {
  const std::int64_t index = state_.displayNoteIndex(entry);
  std::optional<SentenceStructureNote> note;
  if (!entry.notes.empty()) note = entry.notes[static_cast<std::size_t>(index)];
  std::optional<WritingReviewSuggestion> suggestion;
  // Made from the text as it stands at build time; a change in the suggestion makes shows refuse
  // the old row, so its fix buttons do not outlive their card.
  if (note) suggestion = makePunctuationSuggestion(*note, store().currentEditorBody());
  SentenceStructureEntryRow::Inputs inputs{
      .entry = entry,
      .isSelected = state_.isSelected(entry),
      .noteIndex = index,
      .note = note,
      .suggestion = std::move(suggestion),
      .quiet = quiet,
      .previous = [this, entry] { selectNote(state_.stepDisplayNote(entry, -1)); },
      .next = [this, entry] { selectNote(state_.stepDisplayNote(entry, +1)); },
      .apply = [this](const WritingReviewSuggestion& card,
                      const WritingReviewSuggestionOption& option) { store().applyWritingReviewSuggestion(card, option); },
      .action = [this, entry] { selectNote(state_.selectDisplayEntry(entry)); },
  };
  const std::u16string id = entry.id();
  // Must come before inputs is moved from in the next line, because the check compares against it.
  auto* row = takeKeptCard(previousRows_, id, [&](const SentenceStructureEntryRow& kept) { return kept.shows(inputs); });
  if (!row) row = new SentenceStructureEntryRow(std::move(inputs));
  // Rows are filed by entry id, so a second entry with the same id would replace the first in the
  // map.
  rows_[id] = row;
  return row;
}

// Without a note the store stays untouched, but the pane still renders, so that a change in state_
// shows.
void SentenceStructurePane::selectNote(const std::optional<SentenceStructureNote>& note) {
  if (note) {
    const std::string_view category = toRaw(note->category);
    store().selectedSentenceStructureEntryID.set(std::u16string(category.begin(), category.end()));
    store().selectSentenceStructureEntry(*note);
  }
  // The row that was clicked is rebuilt on the next turn, not under its own click.
  renderSoon();
}

void SentenceStructurePane::toggleGroup(SentenceStructureDisplayGroup group) {
  if (group == SentenceStructureDisplayGroup::worthALook) state_.isWorthALookExpanded = !state_.isWorthALookExpanded;
  if (group == SentenceStructureDisplayGroup::rhythm) state_.isRhythmExpanded = !state_.isRhythmExpanded;
  renderSoon();
}

// Reads rows from the widget tree, not from rows_; before any cards exist the list is empty, and
// folded groups add nothing to it.
std::vector<SentenceStructureEntryRow*> SentenceStructurePane::rows() const {
  if (!cards()) return {};
  const auto found = cards()->findChildren<SentenceStructureEntryRow*>();
  return {found.begin(), found.end()};
}

SentenceStructureEntryRow* SentenceStructurePane::row(const std::u16string& displayEntryID) const {
  for (SentenceStructureEntryRow* each : rows()) {
    if (each->inputs().entry.id() == displayEntryID) return each;
  }
  return nullptr;
}

QAbstractButton* SentenceStructurePane::groupHeader(SentenceStructureDisplayGroup group) const {
  if (!cards()) return nullptr;
  for (QAbstractButton* button : cards()->findChildren<QAbstractButton*>()) {
    const QVariant value = button->property("displayGroup");
    // isValid matters: buttons without the property give an invalid value whose toInt is 0, which
    // would match a group numbered 0.
    if (value.isValid() && value.toInt() == static_cast<int>(group)) return button;
  }
  return nullptr;
}

}  // namespace wrenloft
