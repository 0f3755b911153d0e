/*
 * Decides who may move the view and who may report its position. Claims and releases change only
 * `explicitScrollOwner`, while claims and write checks are judged against the coordinator's
 * effective owner, which also takes the launch restore into account. A caller that claims the view
 * should still ask the write gate, because a refused claim is only reported through the launch
 * hook and returns nothing.
 */
#include "editor/scroll/scroll_ownership.h"

#include <array>

#include "editor/scroll/scroll_reports.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;

// Both conversions read this table, so a new owner needs a row here and a larger count; without a
// row its name comes out as "none".
constexpr std::array<std::pair<ScrollOwner, std::u16string_view>, 7> kOwners = {{
    {ScrollOwner::none, u"none"},
    {ScrollOwner::launch, u"launch"},
    {ScrollOwner::resize, u"resize"},
    {ScrollOwner::typing, u"typing"},
    {ScrollOwner::search, u"search"},
    {ScrollOwner::settings, u"settings"},
    {ScrollOwner::idle, u"idle"},
}};

std::u16string raw(ScrollOwner owner) { return std::u16string(scrollOwnerRaw(owner)); }

}  // namespace

std::u16string_view scrollOwnerRaw(ScrollOwner owner) {
  for (const auto& [value, text] : kOwners) {
    if (value == owner) return text;
  }
  return u"none";
}

std::optional<ScrollOwner> scrollOwnerFromRaw(std::u16string_view text) {
  for (const auto& [value, name] : kOwners) {
    if (name == text) return value;
  }
  return std::nullopt;
}

bool canWriteScroll(Coordinator& c, ScrollOwner owner, std::u16string_view caller) {
  const ScrollOwner active = c.effectiveScrollOwner(c.now());
  const char16_t* denial = nullptr;
  // The launch case comes first only to give its own reason; the next branch would refuse the same
  // write. With `resize` active, `idle` is refused and `resize` passes; with `none` active,
  // everyone passes.
  if (active == ScrollOwner::launch && owner != ScrollOwner::launch) {
    denial = u"launch owns scroll";
  } else if (active != ScrollOwner::none && active != owner) {
    denial = u"another owner holds the view";
  }
  if (!denial) return true;
  scroll_reports::launchEvent(c, [&] {
    return u"scroll write denied owner=" + raw(owner) + u" caller=" + std::u16string(caller) + u" active=" +
           raw(active) + u" reason=" + denial;
  });
  return false;
}

void beginScrollOwnership(Coordinator& c, ScrollOwner owner, std::u16string_view reason) {
  const ScrollOwner active = c.effectiveScrollOwner(c.now());
  // Claims are not counted: an owner that claims twice is released by a single end.
  if (active == ScrollOwner::none || active == owner) {
    c.explicitScrollOwner = owner;
    scroll_reports::launchEvent(
        c, [&] { return u"scroll ownership claimed owner=" + raw(owner) + u" reason=" + std::u16string(reason); });
    return;
  }
  scroll_reports::launchEvent(c, [&] {
    return u"scroll ownership denied owner=" + raw(owner) + u" reason=" + std::u16string(reason) + u" active=" +
           raw(active);
  });
}

void endScrollOwnership(Coordinator& c, ScrollOwner owner, std::u16string_view reason) {
  // Only the holder's own release counts, so a late end from `resize` cannot take the view from
  // `typing`.
  if (c.explicitScrollOwner == owner) {
    c.explicitScrollOwner = ScrollOwner::none;
    scroll_reports::launchEvent(
        c, [&] { return u"scroll ownership released owner=" + raw(owner) + u" reason=" + std::u16string(reason); });
  } else if (c.explicitScrollOwner != ScrollOwner::none) {
    scroll_reports::launchEvent(c, [&] {
      return u"scroll ownership release ignored owner=" + raw(owner) + u" reason=" + std::u16string(reason) +
             u" holder=" + raw(c.explicitScrollOwner);
    });
  }
}

// Looser than the write gate: only the launch restore blocks publishing, so positions are still
// reported while typing, search or a resize holds the view.
bool canPublishScroll(Coordinator& c, std::u16string_view caller) {
  if (!c.launchOwnsScroll(c.now())) return true;
  scroll_reports::launchEvent(c, [&] {
    return u"scroll publish denied caller=" + std::u16string(caller) + u" reason=launch owns scroll active=" +
           raw(c.explicitScrollOwner);
  });
  return false;
}

}  // namespace wrenloft
