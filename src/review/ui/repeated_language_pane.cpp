/*
 * Draws the Repeats pane and keeps it in step with the store. An evaluation has two halves: read()
 * copies what the pane needs into inputs_, and apply() pushes inputs_ into the widgets without
 * going back to the report. Rows live in rows_, keyed by entry id, so an entry that stays in the
 * report keeps its widget while new ones are made and departed ones deleted. Clicks run closures
 * built by actionsFor(), which change the store; the widgets change at the next evaluation. The
 * constructor builds the whole widget tree before the first evaluation, and the destructor ends
 * the refresh before anything else goes.
 */
#include "review/ui/repeated_language_pane.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/clipboard.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "review/repeats/repeat_occurrences.h"
#include "review/repeats/repeats_navigation.h"
#include "review/ui/repeats_row_model.h"
#include "review/ui/review_card.h"
#include "review/ui/review_look.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

namespace {

// Status texts handed to copy(), which turns the view into an owned string for the store.
constexpr std::u16string_view kAlternativeCopied = u"Alternative copied.";
constexpr std::u16string_view kThesaurusIdeaCopied = u"Thesaurus idea copied.";
const char* const kNothingRepeated = "Nothing repeated enough to show here.";

// The scroll view's content: the frosted backdrop shows through.
class ClearContent final : public QWidget {
 public:
  using QWidget::QWidget;
};

}  // namespace

// ---- Name filter

RepeatsNameFilterButton::RepeatsNameFilterButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Runs the setter although the value equals the default, so the help text is set from the start.
  setShowsNames(false);
}

// The help text names what a click will do, while description() and chipText() tell the present
// state; with names shown it therefore says "Hide".
void RepeatsNameFilterButton::setShowsNames(bool showsNames) {
  showsNames_ = showsNames;
  setHelpText(this, showsNames ? QStringLiteral("Hide character names in Repeats")
                               : QStringLiteral("Show character names in Repeats"));
  update();
}

std::string RepeatsNameFilterButton::symbol() const { return showsNames_ ? "person.2.fill" : "person.2.slash"; }

QString RepeatsNameFilterButton::description() const {
  return showsNames_ ? QStringLiteral("Character names included in Repeats.")
                     : QStringLiteral("Character names hidden from Repeats.");
}

QString RepeatsNameFilterButton::chipText() const { return showsNames_ ? QStringLiteral("On") : QStringLiteral("Off"); }

void RepeatsNameFilterButton::setDarkAppearance(bool dark) {
  dark_ = dark;
  update();
}

// The height is the taller of the 22 high tile and the two text lines with their gap of 1, plus 7
// above and below. Lines of 14 and 11 give 26, so 40 in all; lines of 10 and 8 give 19, so the
// tile decides and the height is 36.
QSize RepeatsNameFilterButton::sizeHint() const {
  const int texts = QFontMetrics(reviewFont(11, kSemibold)).height() + 1 + QFontMetrics(reviewFont(9)).height();
  return {200, std::max(22, texts) + 14};
}

// Lays out from both ends inwards: the tile at the left, the chip at the right, then the texts in
// whatever is left. The chip has to be measured first because its width depends on its text.
void RepeatsNameFilterButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const platform::Color plum = tc::reviewPurple();
  // Inset by half a unit so that the outline, 1 wide and centred on the path, stays inside the
  // widget instead of being cut at its edges.
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(plate, 8);
  painter.fillPath(shape, reviewColor(plum, showsNames_ ? 0.055 : 0.035, dark_));
  painter.strokePath(shape, QPen(reviewColor(plum, 0.1, dark_), 1));

  const double middle = height() / 2.0;
  const QRectF tile(7, middle - 11, 22, 22);
  painter.fillPath(continuousRoundedRect(tile, 6), reviewColor(plum, 0.075, dark_));
  drawReviewSymbol(painter, tile, symbol(), 13, reviewColor(plum, 1, dark_));

  // The state chip at the trailing end.
  const QFont chipFont = reviewFont(10, kSemibold);
  const int chipTextWidth = QFontMetrics(chipFont).horizontalAdvance(chipText());
  const double chipHeight = QFontMetrics(chipFont).height() + 8;
  // Padding 7, symbol 10, gap 4, text, padding 7. The text below starts at 7 + 10 + 4 = 21, so
  // these numbers must change together. A text 14 wide gives a chip of 42, which in a 200 wide
  // button starts at 151.
  const double chipWidth = 7 + 10 + 4 + chipTextWidth + 7;
  const QRectF chip(width() - 7 - chipWidth, middle - chipHeight / 2, chipWidth, chipHeight);
  QPainterPath capsule;
  capsule.addRoundedRect(chip, chipHeight / 2, chipHeight / 2);
  painter.fillPath(capsule, showsNames_ ? reviewColor(plum, 0.09, dark_) : reviewPrimary(0.065, dark_));
  const QColor chipColor = showsNames_ ? reviewColor(plum, 1, dark_) : reviewSecondary(dark_);
  drawReviewSymbol(painter, QRectF(chip.left() + 7, middle - 5, 10, 10), showsNames_ ? "checkmark.circle.fill" : "circle",
                   10, chipColor);
  painter.setFont(chipFont);
  painter.setPen(chipColor);
  painter.drawText(QRectF(chip.left() + 21, chip.top(), chipTextWidth + 1, chip.height()), Qt::AlignVCenter, chipText());

  // The two lines between the tile and the chip.
  const double textLeft = tile.right() + 8;
  // The tile ends at 29, so the texts start at 37; with the chip at 151 they get 151 - 8 - 37 =
  // 106. In a very narrow button the difference turns negative, and the clamp to 0 keeps the
  // rectangles and the eliding width valid.
  const double textRoom = std::max(0.0, chip.left() - 8 - textLeft);
  const QFont titleFont = reviewFont(11, kSemibold);
  const QFont descriptionFont = reviewFont(9);
  const double titleHeight = QFontMetrics(titleFont).height();
  const double descriptionHeight = QFontMetrics(descriptionFont).height();
  // Centres the two lines as one block, counting the gap of 1 between them.
  const double top = middle - (titleHeight + 1 + descriptionHeight) / 2;
  painter.setFont(titleFont);
  painter.setPen(reviewPrimary(1, dark_));
  painter.drawText(QRectF(textLeft, top, textRoom, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(QStringLiteral("Name filter"), Qt::ElideRight, int(textRoom)));
  painter.setFont(descriptionFont);
  painter.setPen(reviewSecondary(dark_));
  painter.drawText(QRectF(textLeft, top + titleHeight + 1, textRoom, descriptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(descriptionFont).elidedText(description(), Qt::ElideRight, int(textRoom)));
}

// ---- Pane

RepeatedLanguagePane::RepeatedLanguagePane(WrenloftStore& store, platform::MainQueue& queue,
                                           RepeatsPaneServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setAccessibleName(QStringLiteral("Repeats"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // Lets the content take the viewport's width. With the horizontal bar off, long texts have to
  // wrap or elide within that width.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* content = new ClearContent(scroll_);
  content->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(14, 14, 14, 14);
  stack->setSpacing(16);

  summary_ = new WritingReviewCard(content);
  summary_->setLook({tc::reviewSlate(), 0.72, std::nullopt, 0, std::nullopt, 3});
  auto* summaryColumn = new QVBoxLayout(summary_);
  summaryColumn->setContentsMargins(9, 8, 9, 8);
  summaryColumn->setSpacing(9);
  auto* summaryRow = new QHBoxLayout();
  summaryRow->setSpacing(9);
  summaryRow->addWidget(new WritingReviewCardTypeIcon("arrow.triangle.2.circlepath", tc::reviewSlate(), 22, summary_), 0,
                        Qt::AlignTop);
  auto* summaryTexts = new QVBoxLayout();
  summaryTexts->setSpacing(4);
  sectionTitle_ = new ReviewLabel({}, reviewFont(16, kSemibold), ReviewLabel::Tone::primary, summary_);
  sectionTitle_->setWrapping(2);
  sectionSubtitle_ = new ReviewLabel({}, reviewFont(11), ReviewLabel::Tone::secondary, summary_);
  sectionSubtitle_->setWrapping(0);
  summaryTexts->addWidget(sectionTitle_);
  summaryTexts->addWidget(sectionSubtitle_);
  summaryRow->addLayout(summaryTexts, 1);
  summaryColumn->addLayout(summaryRow);
  nameFilter_ = new RepeatsNameFilterButton(summary_);
  // The click handler captures the store itself and flips the store's value, not the button's. The
  // button changes only when apply() hands it the new setting, so the two can't drift apart.
  WrenloftStore* s = &store_;
  // The setting writes its key and rebuilds the report itself.
  QObject::connect(nameFilter_, &QAbstractButton::clicked, this,
                   [s] { s->showsNamesInRepeatedLanguage.set(!s->showsNamesInRepeatedLanguage.peek()); });
  summaryColumn->addWidget(nameFilter_);
  stack->addWidget(summary_);

  words_ = makeSection(QStringLiteral("Most Used"), stack, content);
  groups_ = makeSection(QStringLiteral("Style Groups"), stack, content);

  quiet_ = new QWidget(content);
  auto* quietColumn = new QVBoxLayout(quiet_);
  quietColumn->setContentsMargins(0, 0, 0, 0);
  quietColumn->setSpacing(6);
  quietColumn->addWidget(new ReviewDivider(quiet_));
  quietColumn->addWidget(new ReviewLabel(QStringLiteral("This section is quiet."), reviewFont(14, kSemibold),
                                         ReviewLabel::Tone::primary, quiet_));
  auto* explanation = new ReviewLabel(
      QStringLiteral("Wrenloft checks only the text between the current heading and the next heading, so the report "
                     "stays focused."),
      reviewFont(12), ReviewLabel::Tone::secondary, quiet_);
  explanation->setWrapping(0);
  quietColumn->addWidget(explanation);
  stack->addWidget(quiet_);
  // Takes the spare height, so a short report stays at the top instead of spreading out.
  stack->addStretch(1);

  scroll_->setWidget(content);
  // The scroll area fills its content by default; the backdrop behind must show through.
  content->setAutoFillBackground(false);
  outer->addWidget(scroll_);
  // Created last because both callbacks touch the widgets made above; evaluating right away fills
  // the pane before it is first shown.
  refresh_ = std::make_unique<StoreViewRefresh>(store_.registrar(), queue, [this] { read(); }, [this] { apply(); });
  refresh_->evaluateNow();
}

// The refresh callbacks capture this, so they must end while the members and child widgets still
// exist. The base class deletes the children only after this body has run.
RepeatedLanguagePane::~RepeatedLanguagePane() { refresh_.reset(); }

void RepeatedLanguagePane::evaluateNow() { refresh_->evaluateNow(); }

// Builds one titled section at the end of `content`. The labels belong to `parent`; the returned
// pointers don't own anything.
RepeatedLanguagePane::Section RepeatedLanguagePane::makeSection(const QString& title, QVBoxLayout* content,
                                                                QWidget* parent) {
  Section section;
  auto* column = new QVBoxLayout();
  column->setSpacing(7);
  section.title = new ReviewLabel(title, reviewFont(12, kSemibold), ReviewLabel::Tone::secondary, parent);
  column->addWidget(section.title);
  section.empty = new ReviewLabel(QString::fromUtf8(kNothingRepeated), reviewFont(12), ReviewLabel::Tone::secondary, parent);
  section.empty->setContentsMargins(0, 4, 0, 4);
  column->addWidget(section.empty);
  // Holds rows and nothing else, so an index in this layout is also the row's position in the
  // section. applySection() relies on that, which is why the title and the empty text sit in the
  // outer column.
  section.rows = new QVBoxLayout();
  section.rows->setSpacing(7);
  column->addLayout(section.rows);
  content->addLayout(column);
  return section;
}

// Every read of the store the pane depends on, once per evaluation.
void RepeatedLanguagePane::read() {
  Inputs in;
  const RepeatedLanguageReport& report = store_.repeatedLanguageReport.get();
  const std::optional<std::u16string>& selected = store_.selectedRepeatedLanguageEntryID.get();
  in.sectionTitle = report.sectionTitle;
  in.sectionSubtitle = report.sectionSubtitle;
  in.showsNames = store_.showsNamesInRepeatedLanguage.get();
  // Asked once per evaluation and shared by the rows, so they agree on whether Look Up shows. A
  // null dictionary counts as unavailable.
  const bool lookUpAvailable = services_.repeats.dictionary && services_.repeats.dictionary->isAvailable();
  const auto rowValues = [&](const std::vector<RepeatedLanguageEntry>& entries, bool showsThesaurus) {
    std::vector<RepeatedLanguageEntryRowValues> values;
    values.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const RepeatedLanguageEntry& entry = entries[i];
      RepeatedLanguageEntryRowValues v;
      v.entry = entry;
      v.rowIndex = int(i);
      // With no selection the optional is empty and no row is selected.
      v.isSelected = selected && *selected == entry.id;
      v.occurrenceIndex = repeatedLanguageOccurrenceIndex(store_, entry);
      if (!entry.occurrences.empty()) {
        // The stored index may lie outside the list: with 3 occurrences, 5 becomes 2 and -1
        // becomes 0. The emptiness check must come first, since an empty list would give an upper
        // bound of -1, below the lower one, which std::clamp doesn't allow. Only the chosen
        // occurrence is clamped; v.occurrenceIndex keeps the value as looked up.
        const auto index = std::clamp<std::int64_t>(v.occurrenceIndex, 0, std::int64_t(entry.occurrences.size()) - 1);
        v.occurrence = entry.occurrences[std::size_t(index)];
      }
      // True for word entries and false for style groups, so thesaurusOffered() is false for a
      // style group whatever its title.
      v.showsThesaurus = showsThesaurus;
      v.canLoadThesaurus = isLookupWorthyWord(entry.title);
      v.thesaurusLookup = repeatThesaurusLookup(store_, entry);
      v.lookUpAvailable = lookUpAvailable;
      values.push_back(std::move(v));
    }
    return values;
  };
  in.words = rowValues(report.wordEntries, true);
  in.groups = rowValues(report.styleGroupEntries, false);
  // Replaces the old inputs in one go. References into the previous ones end here, which is why
  // the row closures hold copies.
  inputs_ = std::move(in);
}

void RepeatedLanguagePane::apply() {
  sectionTitle_->setFullText(toQString(inputs_.sectionTitle));
  sectionSubtitle_->setFullText(toQString(inputs_.sectionSubtitle));
  sectionSubtitle_->setVisible(!inputs_.sectionSubtitle.empty());
  nameFilter_->setShowsNames(inputs_.showsNames);

  // Rows whose entry left the report go; the others are kept and updated in place.
  std::map<std::u16string, RepeatedLanguageEntryRow*> kept;
  // Both sections share one map, so an entry that moves from one to the other keeps its row and
  // view state. If rows exist for a, b and c and the report now has b and d, only b is kept here;
  // d gets its row in applySection().
  for (const auto* values : {&inputs_.words, &inputs_.groups}) {
    for (const RepeatedLanguageEntryRowValues& v : *values) {
      if (const auto found = rows_.find(v.entry.id); found != rows_.end()) kept.insert(*found);
    }
  }
  for (auto& [id, row] : rows_) {
    // Deleting the widget also takes it out of its parent and its layout, so no empty slot is left
    // to upset the positions.
    if (!kept.count(id)) delete row;
  }
  // Drops the deleted pointers before rowFor() or a later evaluation can find them.
  rows_ = std::move(kept);
  QWidget* content = scroll_->widget();
  applySection(words_, inputs_.words, content);
  applySection(groups_, inputs_.groups, content);
  quiet_->setVisible(inputs_.words.empty() && inputs_.groups.empty());
}

// Puts the rows in the order of `values`, moving only those out of place. Going from a, b, c to c,
// a, b, the first step moves c to the front; a and b are then already where they belong.
void RepeatedLanguagePane::applySection(Section& section, const std::vector<RepeatedLanguageEntryRowValues>& values,
                                        QWidget* parent) {
  section.empty->setVisible(values.empty());
  section.shown.clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const RepeatedLanguageEntryRowValues& v = values[i];
    // A reference to the map slot: an unknown id inserts null, and the assignment below stores the
    // new row in the map as well.
    RepeatedLanguageEntryRow*& row = rows_[v.entry.id];
    if (!row) {
      row = new RepeatedLanguageEntryRow(parent);
      // A new row missed earlier appearance changes, so it gets the pane's current one.
      row->setDarkAppearance(dark_);
    }
    // The actions are bound anew each time because several carry a copy of the entry, which may
    // have changed under the same id.
    row->setValues(v, actionsFor(v.entry));
    // Null past the end of the layout, as for an appended row. Removing a row that isn't in this
    // layout yet does nothing, so new and moved rows take the same path.
    QLayoutItem* at = section.rows->itemAt(int(i));
    if (!at || at->widget() != row) {
      section.rows->removeWidget(row);
      section.rows->insertWidget(int(i), row);
    }
    // A widget created under a parent already on screen starts hidden.
    row->show();
    section.shown.push_back(row);
  }
}

// Binds one row's controls. The closures outlive `entry`, so they copy it or its id; the store and
// services are captured by pointer, and the store must outlive the pane.
RepeatedLanguageEntryRowActions RepeatedLanguagePane::actionsFor(const RepeatedLanguageEntry& entry) {
  WrenloftStore* s = &store_;
  const RepeatsServices* services = &services_.repeats;
  RepeatedLanguageEntryRowActions actions;
  // Steps back by one, as `next` steps forward by one. Both dereference services->utilities, so it
  // must be set.
  actions.previous = [s, services, id = entry.id] {
    moveRepeatedLanguageOccurrence(*s, id, -1, *services->utilities);
  };
  actions.next = [s, services, id = entry.id] { moveRepeatedLanguageOccurrence(*s, id, 1, *services->utilities); };
  actions.copyAlternative = [this](const RepeatAlternative& alternative) { copy(alternative.word, kAlternativeCopied); };
  actions.loadThesaurus = [s, services, entry] { loadRepeatThesaurusIdeas(*s, entry, *services); };
  // Does nothing without a dictionary; read() also reports Look Up as unavailable then.
  actions.lookUpWord = [s, services, entry] {
    if (services->dictionary) lookUpRepeatWord(*s, entry, *services->dictionary);
  };
  actions.copyThesaurusIdea = [this](const RepeatThesaurusIdea& idea) { copy(idea.word, kThesaurusIdeaCopied); };
  actions.replaceThesaurusIdea = [s, entry](const RepeatThesaurusIdea& idea) {
    replaceRepeatOccurrence(*s, idea.word, entry);
  };
  actions.action = [s, services, id = entry.id] { selectRepeatedLanguageEntry(*s, id, *services->utilities); };
  return actions;
}

void RepeatedLanguagePane::copy(const std::u16string& word, std::u16string_view status) {
  if (services_.clipboard) {
    services_.clipboard->clear();
    services_.clipboard->setText(word);
  }
  // Set outside the clipboard check, so it doesn't depend on there being a clipboard.
  store_.statusMessage.set(std::u16string(status));
}

void RepeatedLanguagePane::setDarkAppearance(bool dark) {
  // Remembered as well as passed down, because applySection() needs it for rows made later.
  dark_ = dark;
  followDarkAppearanceBelow(this, dark);
  update();
}

// Copies of the pointers in display order. The pane still owns the rows, and an evaluation that
// drops an entry deletes its row.
std::vector<RepeatedLanguageEntryRow*> RepeatedLanguagePane::wordRows() const { return words_.shown; }
std::vector<RepeatedLanguageEntryRow*> RepeatedLanguagePane::styleGroupRows() const { return groups_.shown; }

// Null when the id has no row in either section.
RepeatedLanguageEntryRow* RepeatedLanguagePane::rowFor(const std::u16string& id) const {
  const auto found = rows_.find(id);
  return found == rows_.end() ? nullptr : found->second;
}

QStringList RepeatedLanguagePane::sectionTexts() const {
  QStringList texts;
  for (const Section* section : {&words_, &groups_}) {
    texts << section->title->fullText();
    // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
    // false while the pane isn't on screen; so this works before the pane is shown.
    if (!section->empty->isHidden()) texts << section->empty->fullText();
  }
  if (!quiet_->isHidden()) {
    // Searches by the Qt base type and narrows with dynamic_cast, since fullText() belongs to
    // ReviewLabel. Direct children come in the order they were made: the heading, then the
    // explanation.
    for (QLabel* label : quiet_->findChildren<QLabel*>()) {
      if (auto* review = dynamic_cast<ReviewLabel*>(label)) texts << review->fullText();
    }
  }
  return texts;
}

}  // namespace wrenloft
