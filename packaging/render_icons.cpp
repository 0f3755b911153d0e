// Renders the application icon's SVG into the PNG sizes of the hicolor icon theme, at build time,
// with the same SVG renderer that draws the icon inside the application.
// Usage: wl_render_icons <icon.svg> <hicolor folder> <icon name> <side>...
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

int main(int argc, char* argv[]) {
  if (argc < 5) {
    std::fputs("usage: wl_render_icons <icon.svg> <hicolor folder> <icon name> <side>...\n", stderr);
    return 2;
  }
  QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
  if (!renderer.isValid()) {
    std::fprintf(stderr, "wl_render_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString root = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int i = 4; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    if (side <= 0) {
      std::fprintf(stderr, "wl_render_icons: %s is no size\n", argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
      std::fprintf(stderr, "wl_render_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
