/*
 * Reads still images and PDF first pages into QImages and works out where a picture sits in a
 * frame. Image sizes are checked from the header when it gives one, and again on the decoded
 * result. Failures come back as null images or an empty optional.
 */
#include "platform/media/qt/media_image.h"

#include <algorithm>

#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QString>

namespace wrenloft::platform {
namespace {

QString qPath(const std::string& path) {
  return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// Qt counts its own limit in whole megabytes; ours is the stricter of the two.
int limitInMegabytes(std::int64_t limitBytes) {
  // Rounds down, but stays at least 1 because QImageReader takes 0 as no limit at all.
  return static_cast<int>(std::max<std::int64_t>(1, limitBytes / (1024 * 1024)));
}

}  // namespace

std::optional<QSize> probeImageSize(const std::string& path) {
  QImageReader reader(qPath(path));
  if (!reader.canRead()) return std::nullopt;
  const QSize size = reader.size();
  if (!size.isValid()) return std::nullopt;
  return size;
}

bool fitsAllocationLimit(QSize size, std::int64_t limitBytes) {
  if (!size.isValid() || size.isEmpty()) return false;
  // Widened before multiplying so that large sides cannot overflow int. 8192 x 8192 gives
  // 268435456 bytes, exactly the default limit, and still passes.
  const std::int64_t bytes = static_cast<std::int64_t>(size.width()) * size.height() * 4;
  return bytes <= limitBytes;
}

QImage readStillImage(const std::string& path, std::int64_t limitBytes) {
  QImageReader reader(qPath(path));
  reader.setAutoTransform(true);
  // A header that names no size is decoded under Qt's own limit, set to ours.
  const QSize declared = reader.size();
  if (declared.isValid() && !fitsAllocationLimit(declared, limitBytes)) return {};
  reader.setAllocationLimit(limitInMegabytes(limitBytes));
  QImage image = reader.read();
  // Formats deeper than four bytes a pixel can pass the header check and still exceed the limit
  // here.
  if (image.isNull() || image.sizeInBytes() > limitBytes) return {};
  return image;
}

QImage readPdfFirstPage(const std::string& path, int longestSide) {
  QPdfDocument document;
  if (document.load(qPath(path)) != QPdfDocument::Error::None || document.pageCount() < 1) return {};
  const QSizeF points = document.pagePointSize(0);
  if (points.isEmpty()) return {};
  // A page of 512 x 1024 points with longestSide 2048 gets scale 2 and renders at 1024 x 2048
  // pixels.
  const double scale = longestSide / std::max(points.width(), points.height());
  const QSize pixels(std::max(1, static_cast<int>(points.width() * scale)),
                     std::max(1, static_cast<int>(points.height() * scale)));
  QImage page = document.render(0, pixels);
  if (page.isNull()) return {};
  // Pages are drawn on white, as a reader shows them; the renderer leaves them transparent.
  QImage flattened(page.size(), QImage::Format_RGB32);
  flattened.fill(Qt::white);
  {
    QPainter painter(&flattened);
    painter.drawImage(0, 0, page);
  }
  return flattened;
}

QRectF aspectFitRect(QSizeF content, const QRectF& frame) {
  if (content.isEmpty() || frame.isEmpty()) return QRectF(frame.center(), QSizeF(0, 0));
  // The tighter axis decides: 400 x 200 in a 200 x 200 frame scales by 0.5 to 200 x 100, leaving
  // 50 above and below.
  const double scale = std::min(frame.width() / content.width(), frame.height() / content.height());
  const QSizeF fitted(content.width() * scale, content.height() * scale);
  return QRectF(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2, fitted.width(),
                fitted.height());
}

}  // namespace wrenloft::platform
