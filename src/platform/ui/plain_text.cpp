#include "platform/ui/plain_text.h"

#include <QTextDocument>

namespace wrenloft::platform {

QString plainToolTip(const QString& text) {
  // What Qt does not take for markup shows as it is, on one line where it fits.
  if (!Qt::mightBeRichText(text)) return text;
  // Escaped, the text still has to read as markup ("&lt;b&gt;" typed as such escapes to entities
  // Qt would show): the tag sees to it. As markup it keeps its spaces and line breaks only when
  // told to.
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
