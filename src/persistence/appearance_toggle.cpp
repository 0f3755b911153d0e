/*
 * Flips the appearance away from what the window shows, then words the status line to match.
 */
#include "persistence/appearance_toggle.h"

#include "store/wrenloft_store.h"

namespace wrenloft {

void toggleAppearance(WrenloftStore& store, bool showsDarkScheme) {
  store.appearanceMode.set(showsDarkScheme ? AppAppearanceMode::light : AppAppearanceMode::dark);
  // Must follow the set above, because peek reads the mode back to choose the text.
  store.statusMessage.set(std::u16string(store.appearanceMode.peek() == AppAppearanceMode::dark ? kDarkModeOnStatus
                                                                                                 : kLightModeOnStatus));
}

}  // namespace wrenloft
