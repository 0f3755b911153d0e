#pragma once

class QFrame;
class QLabel;
class QString;
class QWidget;

namespace wrenloft {

// The small pieces the browser's views share.

// A thin horizontal rule in the separator colour.
QFrame* browserDivider(QWidget* parent);
// Wrapping text in the secondary colour; `caption` makes it smaller.
QLabel* browserSecondaryText(const QString& text, bool caption, QWidget* parent);

}  // namespace wrenloft
