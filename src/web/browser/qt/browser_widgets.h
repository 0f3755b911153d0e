#pragma once

class QFrame;
class QLabel;
class QString;
class QToolButton;
class QWidget;

namespace wrenloft {

// The small pieces the browser's views share.

// A thin horizontal rule in the separator colour.
QFrame* browserDivider(QWidget* parent);
// Wrapping text in the secondary colour; `caption` makes it smaller.
QLabel* browserSecondaryText(const QString& text, bool caption, QWidget* parent);
// A borderless 28-point button showing the symbol `symbol` (kept in its "symbol" property for
// the icon), with `label` as its tooltip and accessible name.
QToolButton* browserIconButton(const char* symbol, const QString& label, const char* name, QWidget* parent);

}  // namespace wrenloft
