#pragma once

#include <cstdint>
#include <string>

#include "model/editor_font_choice.h"

namespace wrenloft {

// The whole number a settings caption shows for `value`: truncated toward zero, after a nudge
// of 1e-9 away from zero so that a value sitting on a step reads as that step (1.15 × 100 is
// 114.999… in binary and must read 115) while 13.5 still reads 13 and −35.9 reads −35. NaN: 0.
std::int64_t settingsWholeNumber(double value);

std::u16string opacityCaption(double windowOpacity);        // "Opacity 72%"
std::u16string fontSizeCaption(double size);                 // "13 pt"
std::u16string lineWidthCaption(bool fullWidth, double width);  // "760 px" or "Full window width"
std::u16string horizontalMarginCaption(double padding);      // "Horizontal 48 px"
std::u16string verticalMarginCaption(double padding);        // "Vertical 0 px"
std::u16string percentValueText(double fraction);            // "115%"
std::u16string pixelValueText(double offset);                // "-35 px"

// The solid-path caption shows with transparency off, or at an opacity of 0.999 and above.
bool showsSolidWindowCaption(bool usesWindowTransparency, double windowOpacity);

// How the font menu names a choice: the presets by their titles ("System Font" for the stored
// "newYork"), a custom choice by its face's full name at 18 points, or its stored name when no
// such face is installed.
std::u16string fontChoiceDisplayName(const EditorFontChoice& choice);
// A custom choice whose face is not installed (the page then explains the fallback).
bool isMissingCustomFont(const EditorFontChoice& choice);

}  // namespace wrenloft
