#include "platform/media/qt/qt_image_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

// A valid PNG header stating 40000 × 40000 pixels (6.4 GB decoded) with an empty image stream.
const std::string kHugePng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x9c\x40\x00\x00\x9c\x40\x08"
    "\x06\x00\x00\x00\x51\x0c\x0e\x05\x00\x00\x00\x08\x49\x44\x41\x54\x78\x9c\x03\x00\x00\x00\x00\x01\x48"
    "\x06\x89\xd2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    65);

TEST(QtImageProbe, JudgesTheHeaderAndTheDecodedSize) {
  TemporaryFolder folder;
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(folder.child("real.png")), "PNG"));
  // The content decides, not the extension.
  ASSERT_TRUE(image.save(QString::fromStdString(folder.child("named-wrongly.jpg")), "PNG"));
  writeWholeFile(folder.child("text.png"), "not an image at all");
  writeWholeFile(folder.child("huge.png"), kHugePng);

  struct Case {
    std::string name;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"real.png", true}, {"named-wrongly.jpg", true}, {"text.png", false},
      {"huge.png", false}, {"missing.png", false},
  };
  const QtImageProbe probe;
  for (const Case& c : cases) EXPECT_EQ(probe.canOpen(folder.child(c.name)), c.opens) << c.name;

  const auto extensions = probe.readableExtensions();
  for (const char* expected : {"png", "jpg", "gif", "bmp"}) {
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), expected), extensions.end()) << expected;
  }
}

}  // namespace
}  // namespace wrenloft::platform
