#pragma once

class QWidget;

namespace wrenloft {

// A window that once held a widget drawn into a texture (the web engine's page view is one)
// goes on putting every repaint on screen through the GPU compositor, also once no such widget
// is left in it: with a software OpenGL driver each caret blink or timer tick then costs a
// composition of the whole window. These hand the window back to plain flushing when the page
// view leaves it, and give it the compositor again when a page view comes back.

// After a texture-drawn widget left `window`: plain flushing when none is left in it.
void releaseTextureFlushIfUnused(QWidget* window);
// Before or after a texture-drawn widget was put into `window`: its flushes composite again.
void restoreTextureFlush(QWidget* window);

}  // namespace wrenloft
