#pragma once

#include <QPointF>

class QPainter;
class QRawFont;
class QTextBlock;
class QTextDocument;
class QTextLine;

namespace wrenloft::platform {

// Bold text in a script the chosen face lacks falls back to a face that may have no bold. Qt
// emboldens such text by drawing every glyph a second time, slightly offset, and a PDF keeps both
// drawings in its text layer, so text extraction shows every letter twice. The print renderer
// sets those characters in the regular weight instead and thickens their outlines with a stroke,
// which is drawing, not text: the text layer holds each letter once.

// True when the face has a bold of its own (its style says bold), so Qt draws it once.
bool isBoldFace(const QRawFont& font);

// Sets every bold character of the laid-out text that a face without a bold draws in the regular
// weight, marked for strokeSyntheticBold; true when it changed anything (the text is then laid
// out anew on its next use).
bool markSyntheticBold(QTextDocument& text);

// Strokes the outlines of the marked characters of one line of the block, the line drawn at
// `origin`, as thick as Qt's own synthetic bold.
void strokeSyntheticBold(QPainter& painter, const QTextBlock& block, const QTextLine& line, QPointF origin);

}  // namespace wrenloft::platform
