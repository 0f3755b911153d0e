/*
 * Converts text, rectangles and colours between the platform's own types and Qt's, by value in
 * each case.
 */
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <string>
#include <string_view>

#include "platform/text/color.h"
#include "platform/text/geometry.h"

namespace wrenloft::platform {

// UTF-16 to QString and back without any re-encoding.
inline QString toQString(std::u16string_view text) {
  // The explicit length lets the view lack a terminator and keeps embedded nulls; QString copies
  // the units.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
inline std::u16string fromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

inline QRectF toQRectF(const Rect& r) { return QRectF(r.x(), r.y(), r.width(), r.height()); }
inline Rect fromQRectF(const QRectF& r) { return Rect(r.x(), r.y(), r.width(), r.height()); }

inline QColor toQColor(const Color& color, bool isDark) {
  // A QColor holds one fixed colour, so the appearance is settled here and a change of it needs a
  // new conversion.
  Rgba c = color.resolved(isDark);
  return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                          static_cast<float>(c.alpha));
}

}  // namespace wrenloft::platform
