#include "platform/media/qt/qt_image_probe.h"

#include <QByteArray>
#include <QImageReader>
#include <QSize>
#include <QString>

namespace wrenloft::platform {

bool QtImageProbe::canOpen(const std::string& path) const {
  QImageReader reader(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  // The format is judged by the content, never by an extension the file may not deserve.
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) return false;
  const QSize size = reader.size();
  // A header that states no size cannot be shown to fit.
  if (!size.isValid() || size.isEmpty()) return false;
  return fitsAllocationLimit(size, allocationLimitBytes_);
}

std::vector<std::string> QtImageProbe::readableExtensions() const {
  std::vector<std::string> extensions;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) extensions.push_back(format.toLower().toStdString());
  return extensions;
}

}  // namespace wrenloft::platform
