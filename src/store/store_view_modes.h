#pragma once

#include "platform/window/window_handle.h"

namespace wrenloft {

class WrenloftStore;

// The browser session's request to show its pane in the document window: brings the window of
// `focusedStore` forward when the application is active, leaves zen mode, restores a hidden
// interface and shows the browser pane. Answers whether the pane is now shown: false without a
// focused store, and in plain editor mode, where the writer is told why the video closed.
bool showBrowserInApp(WrenloftStore* focusedStore, const platform::WeakWindowHandle& window, bool applicationIsActive);

}  // namespace wrenloft
