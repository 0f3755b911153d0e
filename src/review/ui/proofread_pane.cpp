/*
 * Shows the current proofread target and its report as a column of cards. evaluate() copies what a
 * render needs from the store into members, and build() lays out those members, so build() relies
 * on evaluate() having run first. Each build makes its layouts and section widgets anew, but
 * suggestion, note, signal and scope cards that would show the same content are carried over.
 * Clicks either write to the store or flip a section flag and ask for another render. The widgets
 * themselves hold no state that the next render depends on.
 */
#include "review/ui/proofread_pane.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/ui/kit/controls.h"
#include "review/ui/review_pane_parts.h"
#include "review/ui/review_path_card.h"
#include "review/ui/review_signal_rows.h"
#include "review/ui/review_suggestion_row.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// The length is passed along with the pointer because a string view need not end in a null
// character. The result is a copy, so the view may go away afterwards.
QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// Applies to the suggestion cards of a section; notes and signals have their own spacing in
// makeSection(). A kind not named here gets 8.
int cardSpacing(ProofreadSectionKind kind) {
  switch (kind) {
    case ProofreadSectionKind::exactFixes:
    case ProofreadSectionKind::moreExactFixes:
    case ProofreadSectionKind::optionalSplitNotes: return 6;
    default: return 8;
  }
}

}  // namespace

// start() comes last, when keys_ and the other members exist. Virtual calls made from here reach
// this class's evaluate() and build(), which they would not do from the base constructor.
ClunkerFixerPane::ClunkerFixerPane(WrenloftStore& store, ReviewCardKeys keys, QWidget* parent)
    : ReviewToolPane(store, parent), keys_(std::move(keys)) {
  setObjectName(QStringLiteral("ClunkerFixerPane"));
  start();
}

// The rebuild is put off because the call usually comes from a header's own click signal, and a
// render replaces that header. Until then flags_ is already new while the cards still show the old
// state.
void ClunkerFixerPane::toggleSection(ProofreadSectionFlag flag) {
  flags_.toggle(flag);
  renderSoon();
}

void ClunkerFixerPane::evaluate() {
  WrenloftStore& s = store();
  report_ = s.clunkerReport.get();
  prompt_ = s.writingReviewPathPrompt.get();
  mode_ = s.writingReviewMode.get();
  // The target follows the editor's selection and document; it is asked anew at every render.
  s.editorSelection.get();
  s.document.get();
  target_ = currentProofreadTarget(s);
  // A target without text and one with empty text are treated alike.
  const bool hasText = target_.text && !target_.text->empty();
  // Comes last because it depends on both the target and the report read above.
  content_ = proofreadContent(hasText, s.isProofreadRefreshPending.get(), s.showsProofreadRefreshIndicator.get(),
                              report_);
}

// The returned callback is tied to one highlight. A row that is kept goes on using the callback it
// was made with.
std::function<void(bool)> ClunkerFixerPane::hoverReporter(WritingReviewHoverHighlight highlight) {
  return reviewHoverReporter(store(), highlight);
}

// The maps of the last render are moved aside so that the current ones start empty and end up
// holding just the cards of this render. A card nobody asks for, such as one in a section that has
// been closed, drops out here and is made new when it is needed again. This also holds when
// buildCards() returns early.
void ClunkerFixerPane::build(QVBoxLayout* stack) {
  previousSuggestionCards_ = std::exchange(suggestionCards_, {});
  previousNoteCards_ = std::exchange(noteCards_, {});
  previousSignalCards_ = std::exchange(signalCards_, {});
  buildCards(stack);
  // What was not kept goes with the old stack.
  previousSuggestionCards_.clear();
  previousNoteCards_.clear();
  previousSignalCards_.clear();
}

void ClunkerFixerPane::buildCards(QVBoxLayout* stack) {
  // The picker writes to the store and leaves mode_ alone, so mode_ changes at the next
  // evaluate().
  stack->addWidget(new WritingReviewModePicker(
      mode_, [this](WritingReviewMode mode) { store().writingReviewMode.set(mode); }));
  if (prompt_) {
    stack->addWidget(new WritingReviewPathCard(
        *prompt_, [this](WritingReviewPathAction) { store().showWritingReviewTool(WritingReviewTool::repeats, true); }));
  }

  // Built once because two cases use it: no scope card at all, and a scope card whose body still
  // needs a target.
  const ReviewMessageCard needsTarget{7,
                                      ReviewTint::sage,
                                      0.66,
                                      3,
                                      u"scope",
                                      u"Put the cursor in a sentence, or select a sentence or paragraph.",
                                      u"Wrenloft only looks at that small bit of text, so this stays a focused "
                                      u"cleanup tool instead of a chapter report."};
  // This path does not touch scopeCard_. Being a QPointer, it turns null by itself once the old
  // card is deleted.
  if (!content_.showsScopeCard) {
    stack->addWidget(makeMessageCard(needsTarget, std::nullopt));
    return;
  }

  stack->addWidget(makeScopeCard());

  switch (content_.body) {
    case ProofreadBody::nothing: break;
    case ProofreadBody::checking: stack->addWidget(makeCheckingRow()); break;
    case ProofreadBody::guidance:
      // The card's own title is empty; the report's guidance goes in as the second argument, and
      // missing guidance becomes an empty string.
      stack->addWidget(makeMessageCard({7, ReviewTint::teal, 0.58, 2, u"slider.horizontal.3", u"",
                                        u"Proofread works best on one sentence or one paragraph you already know "
                                        u"feels off."},
                                       report_.guidance.value_or(u"")));
      break;
    case ProofreadBody::needsTarget: stack->addWidget(makeMessageCard(needsTarget, std::nullopt)); break;
    case ProofreadBody::nothingFound:
      stack->addWidget(makeMessageCard({6, ReviewTint::sage, 0.58, 2, u"checkmark.seal",
                                        u"No safe mechanical cleanup found.",
                                        u"This tool only suggests conservative structural cleanups. It will stay "
                                        u"quiet when the fix would require taste, context, or invented detail."},
                                       std::nullopt));
      break;
    case ProofreadBody::selectionResults:
    case ProofreadBody::cursorResults: {
      // Numbered once per render, from the cards this render puts on screen.
      const auto numbers = proofreadShortcutIndexes(report_, flags_);
      // The sections get a container of their own so they can sit 16 apart whatever spacing the
      // outer stack uses.
      auto* results = new QWidget;
      auto* layout = new QVBoxLayout(results);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(16);
      // The sections and the numbers come from the same report_ and flags_. Neither may change
      // between the two calls, or a number could belong to a card that is not laid out.
      for (const ProofreadSection& section : proofreadResultSections(report_, flags_)) {
        layout->addWidget(makeSection(section, numbers));
      }
      results->setObjectName(QStringLiteral("proofreadResults"));
      stack->addWidget(results);
      break;
    }
  }
}

QWidget* ClunkerFixerPane::makeScopeCard() {
  // The scope card quotes the current target, which may be newer than the stored report. Its
  // quote is the longest text of the pane; a redraw keeps the card while it quotes the same.
  const ReviewTargetLook scope = proofreadScopeLook(target_.source);
  std::u16string quote = target_.text.value_or(u"");
  // Taking the pointer out leaves scopeCard_ empty until one of the two paths below sets it again.
  // The result is null if there was no card or it has been deleted. A kept card is returned like a
  // new one, and adding it to the new stack moves it there.
  ReviewCardFrame* previous = std::exchange(scopeCard_, nullptr).data();
  if (previous && scopeLabel_ == scope.label && scopeQuote_ == quote) {
    scopeCard_ = previous;
    return previous;
  }
  auto* card = new ReviewCardFrame({ReviewTint::plum, 0.58, 2, 9, 8, 7});
  QBoxLayout* header = makeRow(7);
  header->addWidget(makeCardTypeIcon(scope.symbol, ReviewTint::plum, 18, card));
  header->addWidget(makeReviewText(qt(scope.label),
                                   {.size = 11, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary,
                                    .lines = std::nullopt}));
  header->addStretch(1);
  card->content()->addLayout(header);
  card->content()->addWidget(makeReviewText(qt(quote), {.size = 11, .lines = 6}));
  card->setObjectName(QStringLiteral("scopeCard"));
  scopeCard_ = card;
  scopeLabel_ = scope.label;
  // Moved only now, since the label above still had to read the quote.
  scopeQuote_ = std::move(quote);
  return card;
}

// Lays out one section from top to bottom: header or title, subtitle, suggestion cards, notes,
// signals, empty text, then child sections by calling itself. Parts that are empty add nothing.
// The same number map goes down to the children, so shortcut numbers run through nested sections
// instead of starting over.
QWidget* ClunkerFixerPane::makeSection(const ProofreadSection& section,
                                       const std::map<std::u16string, std::int64_t>& numbers) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  if (section.disclosure) {
    // Copied so the click handler does not hold on to section, a reference that need not outlive
    // this call.
    const ProofreadSectionFlag flag = section.disclosure->flag;
    layout->addWidget(new ReviewDivider);
    // isOpen affects just the header. Nothing below tests it: the lists are shown as they come, so
    // leaving out closed content is up to whoever fills the section.
    auto* header = makeDisclosureHeader(qt(section.title), section.disclosure->badge ? std::optional<QString>(qt(*section.disclosure->badge)) : std::nullopt,
                                        section.disclosure->isOpen);
    // sectionHeader() finds the header again through this property.
    header->setProperty("sectionFlag", static_cast<int>(flag));
    connect(header, &QAbstractButton::clicked, this, [this, flag] { toggleSection(flag); });
    layout->addWidget(header);
  } else if (!section.title.empty()) {
    layout->addWidget(makeSectionTitle(qt(section.title)));
  }
  if (!section.subtitle.empty()) layout->addWidget(makeSectionSubtitle(qt(section.subtitle)));

  // Each list gets a nested layout, so its inner distance can differ from the 8 between the parts
  // of the section.
  auto addStack = [&](int spacing) {
    auto* inner = new QVBoxLayout;
    inner->setSpacing(spacing);
    layout->addLayout(inner);
    return inner;
  };
  if (!section.cards.empty()) {
    QVBoxLayout* cards = addStack(cardSpacing(section.kind));
    for (const auto& suggestion : section.cards) cards->addWidget(makeSuggestionRow(suggestion, numbers));
  }
  if (!section.notes.empty()) {
    QVBoxLayout* notes = addStack(8);
    for (const ProofreadSelectionNote& note : section.notes) notes->addWidget(makeNoteRow(note));
  }
  if (!section.claritySignals.empty()) {
    QVBoxLayout* signalStack = addStack(7);
    for (const ClaritySignal& signal : section.claritySignals) signalStack->addWidget(makeSignalRow(signal));
  }
  if (!section.emptyText.empty()) {
    layout->addWidget(makeReviewText(qt(section.emptyText), {.size = 12, .tone = ReviewLabel::Tone::secondary}));
  }
  if (!section.sections.empty()) {
    // Children of moreOptions are spaced like top-level sections, others more tightly.
    QVBoxLayout* inner = addStack(section.kind == ProofreadSectionKind::moreOptions ? 16 : 8);
    for (const ProofreadSection& child : section.sections) inner->addWidget(makeSection(child, numbers));
  }
  return widget;
}

// Reuses a row only if its suggestion, preview segments and shortcut number are all unchanged. A
// row that was number 3 and becomes number 2 because an earlier card went away is therefore made
// anew.
QWidget* ClunkerFixerPane::makeSuggestionRow(const WritingReviewSuggestion& suggestion,
                                             const std::map<std::u16string, std::int64_t>& numbers) {
  const std::optional<std::int64_t> number = proofreadShortcutIndex(numbers, suggestion);
  const auto segments = suggestionPreviewSegments(suggestion, report_.selectedText, report_.selectedRange);
  auto* row = takeKeptCard(previousSuggestionCards_, suggestion.id, [&](const WritingReviewSuggestionRow& card) {
    return card.shows(suggestion, segments, number);
  });
  if (row) {
    // A new row gets the keys through its constructor; a kept one skips that and needs them here.
    row->armShortcut(keys_);
  } else {
    row = makeNewSuggestionRow(suggestion, number);
  }
  // Recorded for kept and new rows alike, or the next render could not find them. If two
  // suggestions shared an id, the map would remember the later row.
  suggestionCards_[suggestion.id] = row;
  return row;
}

WritingReviewSuggestionRow* ClunkerFixerPane::makeNewSuggestionRow(const WritingReviewSuggestion& suggestion,
                                                                   std::optional<std::int64_t> number) {
  const WritingReviewHoverHighlight highlight = suggestionHoverHighlight(suggestion);
  // The row gets copies of the text, range and suggestion, because report_ is overwritten by the
  // next evaluate() while the row may be kept beyond it.
  WritingReviewSuggestionRow::Inputs inputs{
      .suggestion = suggestion,
      .sourceText = report_.selectedText,
      .sourceRange = report_.selectedRange,
      .shortcutIndex = number,
      .hoverHighlight = highlight,
      .onHoverChange = hoverReporter(highlight),
      .apply = [this, suggestion](const WritingReviewSuggestionOption& option) {
        store().applyWritingReviewSuggestion(suggestion, option);
      }};
  return new WritingReviewSuggestionRow(std::move(inputs), keys_);
}

// The highlight is derived from the signal alone, so a row kept for an equal signal needs no new
// hover callback.
QWidget* ClunkerFixerPane::makeSignalRow(const ClaritySignal& signal) {
  auto* row = takeKeptCard(previousSignalCards_, signal.id,
                       [&](const ClaritySignalRow& card) { return card.signal() == signal; });
  if (!row) {
    const WritingReviewHoverHighlight highlight = rangeHighlight(signal.targetRange);
    row = new ClaritySignalRow(signal, highlight, hoverReporter(highlight));
  }
  signalCards_[signal.id] = row;
  return row;
}

// Follows the same keep-or-make path as the signals, with separate maps so that equal ids in the
// two lists do not collide.
QWidget* ClunkerFixerPane::makeNoteRow(const ProofreadSelectionNote& note) {
  auto* row = takeKeptCard(previousNoteCards_, note.id,
                       [&](const ProofreadSelectionNoteRow& card) { return card.note() == note; });
  if (!row) {
    const WritingReviewHoverHighlight highlight = rangeHighlight(note.targetRange);
    row = new ProofreadSelectionNoteRow(note, highlight, hoverReporter(highlight));
  }
  noteCards_[note.id] = row;
  return row;
}

// Searches the widgets instead of the id map, so it reports what is in the pane even if ids
// repeat. Before there are any cards the list is empty.
std::vector<WritingReviewSuggestionRow*> ClunkerFixerPane::suggestionRows() const {
  if (!cards()) return {};
  const QList<WritingReviewSuggestionRow*> rows = cards()->findChildren<WritingReviewSuggestionRow*>();
  return {rows.begin(), rows.end()};
}

QAbstractButton* ClunkerFixerPane::sectionHeader(ProofreadSectionFlag flag) const {
  if (!cards()) return nullptr;
  for (QAbstractButton* button : cards()->findChildren<QAbstractButton*>()) {
    const QVariant value = button->property("sectionFlag");
    // The validity test matters because a button without the property yields an invalid value that
    // converts to 0, which would match a flag whose number is 0.
    if (value.isValid() && value.toInt() == static_cast<int>(flag)) return button;
  }
  return nullptr;
}

}  // namespace wrenloft
