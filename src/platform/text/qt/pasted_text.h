#pragma once

#include <QClipboard>
#include <QString>

class QMimeData;

namespace wrenloft::platform {

// The text a paste inserts from clipboard data: its plain text, or, from data that offers HTML
// only (some applications copy nothing else), the text that HTML shows, paragraphs kept apart by
// blank lines. Empty when the data holds neither.
QString pastedText(const QMimeData* data);

// The same for the clipboard or the selection of this session.
QString pastedText(QClipboard::Mode mode);

}  // namespace wrenloft::platform
