/*
 * Paints find matches over the text's own attributes and can take them off again without a trace.
 * Each painted run carries a dictionary of the values it had before, and the presence of that
 * dictionary is what marks a run as painted. Applying clears the limit first, then paints the
 * ordinary matches and last the active one. Painting and clearing both collect their runs before
 * changing the storage.
 */
#include "editor/search_highlights.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

#include "editor/command_text.h"

namespace wrenloft {

using platform::Attributes;
using platform::AttributeValue;
using platform::Range16;

namespace {

// Saving and restoring both walk this list, so an attribute added to a highlight must be added
// here too, or clearing would leave it behind.
const std::array<const platform::AttributeKey*, 3> kSavedKeys = {
    &platform::attr::kBackgroundColor, &platform::attr::kForegroundColor, &platform::attr::kUnderlineStyle};

const Attributes* savedDictionary(const Attributes& run) {
  const auto* dictionary = run.get<platform::AttributeDictionary>(kSearchHighlightOriginal);
  return dictionary && dictionary->attributes ? dictionary->attributes.get() : nullptr;
}

void paint(platform::TextStorage& storage, Range16 range, const Attributes& highlight) {
  // The runs are read before any is changed: painting one must not change what the next saves.
  std::vector<std::pair<Range16, AttributeValue>> runs;
  storage.enumerateAttributes(range, [&runs](Range16 run, const Attributes& attributes) {
    // The active match is usually painted over an ordinary one; reusing the first dictionary keeps
    // the yellow from being saved as the text's own background.
    if (const Attributes* saved = savedDictionary(attributes)) {
      runs.emplace_back(run, platform::dictionaryValue(*saved));
      return;
    }
    Attributes original;
    for (const platform::AttributeKey* key : kSavedKeys) {
      const AttributeValue* value = attributes.find(*key);
      // An absent attribute is saved as an explicit null, which tells the clearing to remove it
      // instead of setting a value.
      original.set(*key, value ? *value : AttributeValue(platform::NullMarker{}));
    }
    runs.emplace_back(run, platform::dictionaryValue(std::move(original)));
  });
  for (const auto& [run, saved] : runs) {
    Attributes added = highlight;
    added.set(kSearchHighlightOriginal, saved);
    storage.addAttributes(run, added);
  }
}

}  // namespace

platform::Color searchMatchBackground() { return platform::Color::rgb(1.0, 0.8, 0.0, 0.35); }

platform::Color activeSearchMatchBackground() {
  // Read from the palette at each call, so a changed accent shows at the next painting.
  const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
  return platform::Color::rgb(accent.redF(), accent.greenF(), accent.blueF(), 0.35);
}

void clearSearchHighlightAttributes(platform::TextStorage& storage, int64_t location, int64_t length) {
  const int64_t n = storage.length();
  if (location > n || length <= 0) return;
  const Range16 range = editor::clampToText({location, length}, n);
  if (range.length == 0) return;
  // Copies of the saved values are gathered first, because restoring a run alters the very
  // attributes being enumerated.
  std::vector<std::pair<Range16, Attributes>> painted;
  storage.enumerateAttributes(range, [&painted](Range16 run, const Attributes& attributes) {
    if (const Attributes* saved = savedDictionary(attributes)) painted.emplace_back(run, *saved);
  });
  // Leaving here spares the storage an editing batch that would change nothing.
  if (painted.empty()) return;
  storage.beginEditing();
  for (const auto& [run, saved] : painted) {
    for (const platform::AttributeKey* key : kSavedKeys) {
      const AttributeValue* value = saved.find(*key);
      if (value && !std::holds_alternative<platform::NullMarker>(*value)) {
        storage.addAttribute(run, *key, *value);
      } else {
        storage.removeAttribute(run, *key);
      }
    }
    // The marker has to go too: a run that kept it would count as painted, and the next highlight
    // would keep these old values instead of saving the current ones.
    storage.removeAttribute(run, kSearchHighlightOriginal);
  }
  storage.endEditing();
}

void applySearchHighlights(platform::TextStorage& storage, const std::vector<Range16>& matches,
                           std::optional<Range16> active, Range16 limit, const platform::Color& foreground) {
  const Range16 bounds = editor::clampToText(limit, storage.length());
  if (bounds.length == 0) return;
  storage.beginEditing();
  // Opens and closes its own batch inside this one, so begin and end calls must stay paired.
  clearSearchHighlightAttributes(storage, bounds.location, bounds.length);
  const Attributes match{{platform::attr::kBackgroundColor, searchMatchBackground()},
                         {platform::attr::kForegroundColor, foreground}};
  for (const Range16 m : matches) {
    // A match crossing the edge is painted only in part: units 90 to 110 with bounds 100 to 200
    // give 100 to 110.
    const std::optional<Range16> r = platform::intersection(editor::clampToText(m, storage.length()), bounds);
    if (r && r->length > 0) paint(storage, *r, match);
  }
  // Painted last so that its colour replaces the ordinary match's wherever the two overlap.
  if (active) {
    const std::optional<Range16> r = platform::intersection(editor::clampToText(*active, storage.length()), bounds);
    const Attributes activeMatch{{platform::attr::kBackgroundColor, activeSearchMatchBackground()},
                                 {platform::attr::kForegroundColor, foreground},
                                 {platform::attr::kUnderlineStyle, int64_t{1}}};
    if (r && r->length > 0) paint(storage, *r, activeMatch);
  }
  storage.endEditing();
}

}  // namespace wrenloft
