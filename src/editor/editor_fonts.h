#pragma once

#include "model/editor_font_choice.h"
#include "platform/text/font_descriptor.h"

namespace wrenloft {

// The one font resolution of the editor font setting, over the installed fonts: the first of
// the choice's candidate names that is installed, else the system font. New York is the system
// font; a custom choice names a PostScript name.
platform::FontDescriptor resolveFont(const EditorFontChoice& choice, double size);
// The same lookup; the weight applies only to the system font (a named face is used as it is).
platform::FontDescriptor resolveWeightedFont(const EditorFontChoice& choice, double size, int weight);
// The choice a font stands for: the first built-in choice that resolves to the same face at the
// font's size, else a custom choice with the face's PostScript name (New York for the system font).
EditorFontChoice matchingFont(const platform::FontDescriptor& font);
// The monospaced system font of regular weight the editor uses for code at `size`.
platform::FontDescriptor codeFont(double editorFontSize);

}  // namespace wrenloft
