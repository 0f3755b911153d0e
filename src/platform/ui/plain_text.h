#pragma once

#include <QString>

namespace wrenloft::platform {

// Text from outside (page titles, addresses, headings, file names) shown as it is written. Qt reads
// a tooltip as markup when it looks like markup, "&" in a menu entry or button as a mnemonic, a
// tab in a menu entry as the start of its shortcut and "[*]" in a window title as the unsaved mark.

// A tooltip that shows `text` itself: "<img src=…>" stays letters and loads nothing, "Q&A" is not
// shown as "Q&amp;A". Text Qt would not take for markup comes back as it is.
QString plainToolTip(const QString& text);

// A menu entry's or a button's text that shows `text` itself: "Q&A" keeps its "&" and underlines
// nothing; a tab shows as a space.
QString plainMenuText(const QString& text);

// A window title that shows `text` itself, "[*]" included.
QString plainWindowTitle(const QString& text);

}  // namespace wrenloft::platform
