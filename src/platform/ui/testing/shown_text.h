#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QString>
#include <QTextDocument>

namespace wrenloft::platform::testing {

// The text a writer sees in a tooltip: Qt's tooltip is a label that reads its text as markup
// whenever Qt::mightBeRichText says it may be markup, as any label does by default.
inline QString shownToolTip(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}

// The text of `action` as `menu` shows it and assistive technology reads it: a single "&" marks a
// mnemonic and is not shown, "&&" shows as "&".
inline QString shownMenuEntry(QMenu& menu, QAction& action) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&menu);
  for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
    QAccessibleInterface* entry = list->child(i);
    if (entry != nullptr && entry->object() == &action) return entry->text(QAccessible::Name);
  }
  return {};
}

}  // namespace wrenloft::platform::testing
