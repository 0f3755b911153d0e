#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace wrenloft::platform {

// The most a background picture may take once decoded (four bytes a pixel). A file that would
// need more draws nothing, like an unreadable one, so a crafted picture cannot exhaust memory
// at every launch.
inline constexpr std::int64_t kMediaImageAllocationLimitBytes = 256LL * 1024 * 1024;

// The size an image file declares in its header, read without decoding any pixels; none when
// the file is not a readable image.
std::optional<QSize> probeImageSize(const std::string& path);

// Whether an image of `size` may be decoded under the allocation limit.
bool fitsAllocationLimit(QSize size, std::int64_t limitBytes = kMediaImageAllocationLimitBytes);

// Decodes a still image (the first frame of an animated one), refusing what is over the limit:
// a null image for an unreadable or over-limit file.
QImage readStillImage(const std::string& path, std::int64_t limitBytes = kMediaImageAllocationLimitBytes);

// The first page of a PDF drawn on white at most `longestSide` pixels on its longer side; a
// null image when the file is no readable PDF.
QImage readPdfFirstPage(const std::string& path, int longestSide = 2048);

// `content` scaled to fit inside `frame` keeping its aspect ratio, centred (empty bands on the
// other axis). An empty content gives an empty rectangle at the frame's centre.
QRectF aspectFitRect(QSizeF content, const QRectF& frame);

}  // namespace wrenloft::platform
