#pragma once

class QWidget;

namespace wrenloft::platform {

// Esc and the desktop's close key (Ctrl+W) close `window`, from wherever its focus is, as they
// do in the desktop's own reading windows.
void closeWithEscapeAndCloseKey(QWidget* window);

}  // namespace wrenloft::platform
