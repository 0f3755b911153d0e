#include "platform/media/qt/qt_pdf_probe.h"

#include <QPdfDocument>
#include <QString>

namespace wrenloft::platform {

bool QtPdfProbe::canOpen(const std::string& path) const {
  QPdfDocument document;
  const bool loaded =
      document.load(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))) == QPdfDocument::Error::None;
  // A file that loads with no page at all cannot be shown either.
  return loaded && document.pageCount() > 0;
}

}  // namespace wrenloft::platform
