#include "platform/ui/plain_text.h"

namespace wrenloft::platform {

QString plainToolTip(const QString& text) {
  // Without "<" or "&" Qt never takes a tooltip for markup.
  if (!text.contains(u'<') && !text.contains(u'&')) return text;
  // Escaping alone is not enough: "Q&amp;A" has no tag, so Qt would show the entity itself. As
  // markup the text keeps its spaces and line breaks only when told to.
  return QStringLiteral("<qt style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

QString plainMenuText(const QString& text) {
  QString plain = text;
  plain.replace(u'&', QStringLiteral("&&"));
  plain.replace(u'\t', u' ');
  return plain;
}

QString plainWindowTitle(const QString& text) {
  QString plain = text;
  // Qt drops one "[*]" of every odd run and shows "[*][*]" as one.
  plain.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return plain;
}

}  // namespace wrenloft::platform
