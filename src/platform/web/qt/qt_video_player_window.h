#pragma once

#include <functional>
#include <memory>

#include "platform/web/web_view.h"

class QWidget;

namespace wrenloft::platform {

class QtWebView;

// The floating video player's window: a tool window of the document window (480 × 310, at least
// 320 × 284) with a slim toolbar, the failure line and the page. `parentWidget` finds the
// top-level widget of a document window.
std::unique_ptr<WebVideoPlayerWindow> makeQtVideoPlayerWindow(QtWebView& page,
                                                              std::function<QWidget*(const WindowHandle&)> parentWidget);

}  // namespace wrenloft::platform
