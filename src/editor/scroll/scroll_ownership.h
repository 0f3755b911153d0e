#pragma once

#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"

// The arbiter of the editor's scroll position: one owner at a time, and the gates every
// programmatic scroll write and every scroll-position report asks first. The owner in effect is
// the coordinator's `effectiveScrollOwner`; these functions decide and record on top of it.
namespace wrenloft {

using ScrollOwner = WrenloftTextEditor::ScrollOwner;

std::u16string_view scrollOwnerRaw(ScrollOwner owner);
// Exactly the seven raw values; anything else is no owner.
std::optional<ScrollOwner> scrollOwnerFromRaw(std::u16string_view raw);

// Whether `owner` may set the scroll position now: never against the launch restore, else
// only while nobody holds the view or `owner` does. May complete an overdue launch restore.
bool canWriteScroll(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view caller);
// Claims the view for `owner` when the owner in effect allows it.
void beginScrollOwnership(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view reason);
// Releases the view if `owner` holds it. The launch conditions are not consulted: ending
// `launch` clears the claim while its lock may still refuse everybody else.
void endScrollOwnership(WrenloftTextEditor::Coordinator& c, ScrollOwner owner, std::u16string_view reason);
// Whether the scroll fraction and live progress may reach the store now.
bool canPublishScroll(WrenloftTextEditor::Coordinator& c, std::u16string_view caller);

}  // namespace wrenloft
