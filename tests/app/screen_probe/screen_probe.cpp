// Screenshots and pixel readings for the real-application scripts, through Qt's X11 screen grab.
//
//   wl_screen_probe grab <out.png>                    the whole screen
//   wl_screen_probe pixel <png> <x> <y>               "r g b" of one pixel
//   wl_screen_probe contrast <png> <x> <y> <w> <h> <bx> <by>
//       the strongest WCAG contrast of any pixel of the rectangle against the pixel (bx, by)
//   wl_screen_probe column <png> <x0> <x1> <y> <r> <g> <b> <tolerance>
//       the x of the rightmost pixel in [x0, x1] on row y within `tolerance` of the colour, or -1
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int usage() {
  std::fprintf(stderr, "usage: wl_screen_probe grab|pixel|contrast|column ...\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return usage();
  const char* command = argv[1];
  if (std::strcmp(command, "grab") == 0) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
  }
  const QImage image(QString::fromLocal8Bit(argv[2]));
  if (image.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const auto number = [&](int index) { return index < argc ? std::atoi(argv[index]) : 0; };
  if (std::strcmp(command, "pixel") == 0 && argc == 5) {
    const QColor c = image.pixelColor(number(3), number(4));
    std::printf("%d %d %d\n", c.red(), c.green(), c.blue());
    return 0;
  }
  if (std::strcmp(command, "contrast") == 0 && argc == 9) {
    const QColor background = image.pixelColor(number(7), number(8));
    const QRect area = QRect(number(3), number(4), number(5), number(6)).intersected(image.rect());
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, contrast(image.pixelColor(x, y), background));
    }
    std::printf("%.2f\n", best);
    return 0;
  }
  if (std::strcmp(command, "column") == 0 && argc == 10) {
    const QColor wanted(number(6), number(7), number(8));
    const int tolerance = number(9);
    int found = -1;
    for (int x = std::max(0, number(3)); x <= std::min(image.width() - 1, number(4)); ++x) {
      const QColor c = image.pixelColor(x, number(5));
      if (std::abs(c.red() - wanted.red()) <= tolerance && std::abs(c.green() - wanted.green()) <= tolerance &&
          std::abs(c.blue() - wanted.blue()) <= tolerance) {
        found = x;
      }
    }
    std::printf("%d\n", found);
    return 0;
  }
  return usage();
}
