/*
 * Turns one suggestion into a card with a header, a preview of the change and an explanation, plus
 * a button for each option unless the suggestion is review-only. Free functions work out the
 * preview segments and the button titles, and the preview widget wraps those segments onto at most
 * two lines and paints them itself. Button clicks and the keyboard shortcut both end in choose(),
 * which reports the hover as over before it applies the option. shows() tells whether a card
 * already displays given data, and armShortcut() can be called again later to add a shortcut that
 * is still absent.
 */
#include "review/ui/review_suggestion_row.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

#include "platform/ui/accessible_roles.h"
#include "review/shared/review_change_preview.h"
#include "ui/bar_views.h"
#include "ui/review_option_titles.h"

namespace wrenloft {
namespace {

constexpr int kPreviewLines = 2;

QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Previews the first option, the same one the shortcut applies. Without source text, a range or an
// option there is no change to work out, so the excerpt comes back as a single unchanged segment.
std::vector<WritingReviewChangeSegment> suggestionPreviewSegments(const WritingReviewSuggestion& suggestion,
                                                                  const std::optional<std::u16string>& sourceText,
                                                                  const std::optional<platform::Range16>& sourceRange) {
  if (sourceText && sourceRange && !suggestion.options.empty()) {
    return writingReviewChangeSegments(*sourceText, sourceRange->location, suggestion, suggestion.options.front());
  }
  return {{.offset = 0, .text = suggestion.excerpt, .role = WritingReviewChangeRole::unchanged}};
}

// The punctuation test comes first, so such a card uses the fix title even if it would also count
// as a name consistency card. In the latter case a label of Northgate becomes "Replace with
// Northgate"; otherwise the label stands alone.
QString suggestionOptionTitle(const WritingReviewSuggestion& suggestion, const WritingReviewSuggestionOption& option) {
  if (suggestion.category == WritingReviewSuggestionCategory::punctuation) {
    return QString::fromStdU16String(punctuationFixButtonTitle(option));
  }
  if (isNameConsistencyCard(suggestion)) return QStringLiteral("Replace with ") + QString::fromStdU16String(option.label);
  return QString::fromStdU16String(option.label);
}

// ---- Change preview ----

WritingReviewChangePreviewText::WritingReviewChangePreviewText(std::vector<WritingReviewChangeSegment> segments,
                                                               QWidget* parent)
    : ReviewLookWidget(parent), segments_(std::move(segments)) {
  setFont(reviewFont(10.5));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Painted: a reader hears the text as the change would leave it.
  platform::setAccessibleRole(this, QAccessible::StaticText);
  QString after;
  for (const auto& segment : segments_) {
    if (segment.role != WritingReviewChangeRole::removed) after += QString::fromStdU16String(segment.text);
  }
  setAccessibleName(after);
}

// Joins all segments, removed ones included, so this is the painted text and not the text after
// the change. With "the " unchanged, "cat" removed and "dog" in another role it gives "the
// catdog", while the accessible name is "the dog".
QString WritingReviewChangePreviewText::plainText() const {
  QString text;
  for (const auto& segment : segments_) text += QString::fromStdU16String(segment.text);
  return text;
}

namespace {

// Filled in place through a reference because a QTextLayout cannot be copied. It has to be fresh
// for each layout, as height and lines are added to from zero.
struct PreviewLayout {
  QTextLayout layout;
  double height = 0;
  int lines = 0;
};

void layOutPreview(PreviewLayout& out, const WritingReviewChangePreviewText& view,
                   const std::vector<WritingReviewChangeSegment>& segments, double width, bool dark) {
  QString text;
  QList<QTextLayout::FormatRange> formats;
  const QFont changed = reviewFont(11, kSemibold);
  for (const auto& segment : segments) {
    const QString piece = QString::fromStdU16String(segment.text);
    QTextLayout::FormatRange range;
    // The run starts where the text so far ends, so the piece may be appended only after this.
    // Pieces of 4 and 3 units get start 0 with length 4, then start 4 with length 3.
    range.start = static_cast<int>(text.size());
    range.length = static_cast<int>(piece.size());
    if (segment.role == WritingReviewChangeRole::unchanged) {
      range.format.setForeground(reviewInkColor(ReviewInk::secondary, dark));
    } else {
      range.format.setFont(changed);
      range.format.setForeground(reviewInkColor(ReviewInk::primary, dark));
      const double fill = segment.role == WritingReviewChangeRole::removed ? 0.08 : 0.1;
      range.format.setBackground(reviewInkColor(ReviewInk::primary, dark, fill));
    }
    formats.append(range);
    text += piece;
  }
  // Line breaks inside the excerpt read as spaces on two short lines.
  text.replace(QChar::LineFeed, QChar::Space).replace(QChar::CarriageReturn, QChar::Space);
  // The replacements above swap one character for one, so the recorded runs still fit the text.
  out.layout.setText(text);
  out.layout.setFont(view.font());
  out.layout.setFormats(formats);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  out.layout.setTextOption(option);
  out.layout.beginLayout();
  // Text beyond the last allowed line is never laid out, so it is not drawn and no ellipsis marks
  // the cut.
  while (out.lines < kPreviewLines) {
    QTextLine line = out.layout.createLine();
    if (!line.isValid()) break;
    // Keeps the line width positive even when the widget has been squeezed to nothing.
    line.setLineWidth(std::max(width, 1.0));
    line.setPosition(QPointF(0, out.height));
    out.height += line.height();
    ++out.lines;
  }
  out.layout.endLayout();
}

}  // namespace

int WritingReviewChangePreviewText::heightForWidth(int width) const {
  // The cache holds one width and knows nothing of the font or the segments, so code that changes
  // either after a call must also reset it.
  if (heightAtWidth_.first == width) return heightAtWidth_.second;
  // One line or two, judged from the text's length at the wider of its two fonts: laying the
  // runs out for every layout pass costs more than the whole card, and drawing lays them out
  // anyway (a second line the guess left no room for is cut).
  const QFontMetricsF metrics(reviewFont(11, kSemibold));
  // The factor 1.1 leans towards two lines. With an average character 6 wide, 40 characters come
  // to 264, which means two lines at a width of 240 and one at 300.
  const double estimate = metrics.averageCharWidth() * 1.1 * static_cast<double>(plainText().size());
  const int lines = estimate > width ? kPreviewLines : 1;
  // The extra pixel is added after rounding up: a line spacing of 13.5 gives 15 for one line and
  // 28 for two.
  const int height = static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing() * lines)) + 1;
  heightAtWidth_ = {width, height};
  return height;
}

// This call also replaces the cached entry, so the next request for another width is worked out
// again.
QSize WritingReviewChangePreviewText::sizeHint() const { return {240, heightForWidth(240)}; }
QSize WritingReviewChangePreviewText::minimumSizeHint() const { return {40, QFontMetrics(font()).lineSpacing()}; }

void WritingReviewChangePreviewText::paintEvent(QPaintEvent*) {
  // Laid out anew on each paint, so wrapping follows the real width and the colours follow dark_,
  // whatever height was estimated.
  PreviewLayout layout;
  layOutPreview(layout, *this, segments_, width(), dark_);
  QPainter painter(this);
  layout.layout.draw(&painter, QPointF(0, 0));
}

// ---- Shortcut badge ----

WritingReviewShortcutBadge::WritingReviewShortcutBadge(const QString& keysText, QWidget* parent)
    : ReviewLookWidget(parent), text_(keysText) {
  setFont(reviewFont(9, kSemibold));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setHelpText(this, QStringLiteral("Shortcut: ") + keysText);
}

QSize WritingReviewShortcutBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  // The text is drawn centred, so the additions become 6 at each side and 3 above and below: text
  // 20 wide and 11 high gives a badge of 32 by 17.
  return {metrics.horizontalAdvance(text_) + 12, metrics.height() + 6};
}

void WritingReviewShortcutBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(dark_ ? QColor::fromRgbF(1, 1, 1, 0.08f) : QColor::fromRgbF(0, 0, 0, 0.08f), 1));
  painter.setBrush(dark_ ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.26f));
  painter.drawRoundedRect(box, 4, 4);
  // The box has to be drawn before this, since one pen serves both its outline and the text.
  painter.setPen(dark_ ? QColor::fromRgbF(1, 1, 1, 0.72f) : QColor::fromRgbF(0, 0, 0, 0.86f));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

// ---- The card ----

WritingReviewSuggestionRow::WritingReviewSuggestionRow(Inputs inputs, const ReviewCardKeys& keys, QWidget* parent)
    : ReviewCardFrame({suggestionCardLook(inputs.suggestion).tint, 1, 3, 8, 7, 5}, parent),
      inputs_(std::move(inputs)) {
  // The parameter has been moved from by now, so everything below reads inputs_. The base class
  // could still read it because bases are initialized before members.
  const WritingReviewSuggestion& s = inputs_.suggestion;
  const ReviewCardLook look = suggestionCardLook(s);
  const ReviewTint tint = look.tint;
  setHover(inputs_.hoverHighlight, inputs_.onHoverChange);

  QBoxLayout* header = makeRow(7);
  header->addWidget(makeCardTypeIcon(look.symbol, look.tint, 18, this));
  header->addWidget(makeReviewText(qt(s.title), {.size = 11, .weight = kSemibold, .lines = std::nullopt}));
  header->addStretch(1);
  header->addWidget(makeCapsuleBadge(qt(importanceBadge(s)), tint, reviewTint(tint), 0.075, 10, 5, 2));
  content()->addLayout(header);

  preview_ = new WritingReviewChangePreviewText(
      suggestionPreviewSegments(s, inputs_.sourceText, inputs_.sourceRange), this);
  content()->addWidget(preview_);

  QLabel* explanation =
      makeReviewText(qt(s.explanation), {.size = 10, .tone = ReviewLabel::Tone::secondary, .lines = std::nullopt});
  // Ignored makes the layout disregard the label's own width, so a long explanation cannot force
  // the card wider.
  explanation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  content()->addWidget(explanation);

  // Such a card ends here, without badge, buttons or shortcut; armShortcut repeats the test
  // because it can also be called from outside the constructor.
  if (s.options.empty() || s.isReviewOnly) return;
  QBoxLayout* options = makeRow(6);
  // The badge depends on the index alone; whether a key is really bound is settled in armShortcut.
  if (inputs_.shortcutIndex) {
    badge_ = new WritingReviewShortcutBadge(keys.badgeText(*inputs_.shortcutIndex), this);
    options->addWidget(badge_);
  }
  options->addStretch(1);
  for (const WritingReviewSuggestionOption& option : s.options) {
    QAbstractButton* button = makeReviewActionButton(suggestionOptionTitle(s, option), true, tint, this);
    // Each button carries its own copy of its option, and the connection ends with the card
    // because `this` is its context.
    connect(button, &QAbstractButton::clicked, this, [this, option] { choose(option); });
    options->addWidget(button);
    buttons_.push_back(button);
  }
  content()->addLayout(options);

  armShortcut(keys);
}

// The segments are compared as well because a change in the source text can alter the preview
// while the suggestion stays equal. The callbacks and the hover highlight take no part, so a match
// says nothing about them.
bool WritingReviewSuggestionRow::shows(const WritingReviewSuggestion& suggestion,
                                       const std::vector<WritingReviewChangeSegment>& segments,
                                       std::optional<std::int64_t> shortcutIndex) const {
  return inputs_.shortcutIndex == shortcutIndex && inputs_.suggestion == suggestion && preview_->segments() == segments;
}

void WritingReviewSuggestionRow::armShortcut(const ReviewCardKeys& keys) {
  const WritingReviewSuggestion& s = inputs_.suggestion;
  // An existing shortcut is kept, so repeated calls do not bind twice. If keysFor had no key for
  // this index, shortcut_ is still null and a later call can try again.
  if (shortcut_ || !inputs_.shortcutIndex || s.options.empty() || s.isReviewOnly) return;
  if (std::optional<QKeyCombination> combination = keys.keysFor(*inputs_.shortcutIndex)) {
    shortcut_ = new QShortcut(QKeySequence(*combination), this);
    // The key works wherever the focus is in the window. Two enabled shortcuts with the same key
    // there would be ambiguous, and Qt then does not emit activated, so cards shown together need
    // different keys.
    shortcut_->setContext(Qt::WindowShortcut);
    const WritingReviewSuggestionOption first = s.options.front();
    connect(shortcut_, &QShortcut::activated, this, [this, first] { choose(first); });
  }
}

void WritingReviewSuggestionRow::choose(const WritingReviewSuggestionOption& option) {
  // Always, highlight or not: the text is about to change under it.
  if (inputs_.onHoverChange) inputs_.onHoverChange(false);
  // Keep this as the last step, so that nothing touches the card after the callback has run,
  // whatever it does to the cards. Either callback may be empty.
  if (inputs_.apply) inputs_.apply(option);
}

}  // namespace wrenloft
