/*
 * Grades scroll geometry and turns the grade into a yes or no for code that works from the visible
 * text. The yes or no path first offers the launch its release, then evaluates, and reports a
 * refusal with the caller's name. Evaluation checks the rectangles before launch ownership, so
 * broken geometry is called poisoned whoever owns the scroll.
 */
#include "editor/scroll/geometry_trust.h"

#include <array>

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_reports.h"

namespace wrenloft {
namespace {

constexpr std::array<std::pair<GeometryTrust, std::u16string_view>, 3> kTrusts = {{
    {GeometryTrust::poisoned, u"poisoned"},
    {GeometryTrust::startupUntrusted, u"startupUntrusted"},
    {GeometryTrust::sane, u"sane"},
}};

void reportRefusal(const WrenloftTextEditor::Coordinator& c, std::u16string_view caller, GeometryTrust trust) {
  scroll_reports::launchEvent(c, [&] {
    return u"visible geometry untrusted caller=" + std::u16string(caller) + u" trust=" +
           std::u16string(geometryTrustRaw(trust));
  });
}

}  // namespace

std::u16string_view geometryTrustRaw(GeometryTrust trust) {
  for (const auto& [value, text] : kTrusts) {
    if (value == trust) return text;
  }
  // Reached only by a value missing from the table; it reads as the most restrictive grade.
  return u"poisoned";
}

std::optional<GeometryTrust> geometryTrustFromRaw(std::u16string_view raw) {
  for (const auto& [value, text] : kTrusts) {
    if (text == raw) return value;
  }
  return std::nullopt;
}

GeometryTrust evaluateGeometryTrust(WrenloftTextEditor::Coordinator& c, const ScrollGeometrySource* geometry) {
  const std::optional<ReliableScrollGeometry> reliable =
      geometry ? makeReliableScrollGeometry(*geometry) : std::nullopt;
  // One sane rectangle is enough: an insane clip with a sane document-visible rectangle goes on to
  // the ownership test.
  if (!reliable || (!reliable->clipSane && !reliable->documentVisibleSane)) return GeometryTrust::poisoned;
  if (c.launchOwnsScroll(c.now())) return GeometryTrust::startupUntrusted;
  return GeometryTrust::sane;
}

bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator& c, std::u16string_view caller,
                              const ScrollGeometrySource* geometry) {
  if (!geometry) {
    reportRefusal(c, caller, GeometryTrust::poisoned);
    return false;
  }
  // The release needs a sane document-visible rectangle, which is stricter than the evaluation
  // below. Geometry with only a sane clip therefore leaves the post-launch flag set.
  releaseLaunchScrollOwnershipOnSaneGeometry(c, geometry, caller);
  const GeometryTrust trust = evaluateGeometryTrust(c, geometry);
  if (trust == GeometryTrust::sane) return true;
  reportRefusal(c, caller, trust);
  return false;
}

}  // namespace wrenloft
