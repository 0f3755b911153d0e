#pragma once

#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/scroll_geometry.h"

// Whether the scroll geometry may be acted on: everything that works from the visible part of
// the document asks first, and at launch waits until the launch restore has let go of the view.
namespace wrenloft {

enum class GeometryTrust { poisoned, startupUntrusted, sane };

std::u16string_view geometryTrustRaw(GeometryTrust trust);
std::optional<GeometryTrust> geometryTrustFromRaw(std::u16string_view raw);

// Poisoned without a document view or when neither rectangle is sane (even during launch);
// sane geometry the launch still holds is startup-untrusted.
GeometryTrust evaluateGeometryTrust(WrenloftTextEditor::Coordinator& c, const ScrollGeometrySource* geometry);

// True only for sane geometry. Lets the launch go on the first sane geometry after completion
// first, so the call that sees it already benefits. `geometry` null: false.
bool isVisibleGeometryTrusted(WrenloftTextEditor::Coordinator& c, std::u16string_view caller,
                              const ScrollGeometrySource* geometry);

}  // namespace wrenloft
