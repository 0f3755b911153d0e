// The editor background: which view a file gets, where the media frame sits, and a still
// picture decoded once, never over the allocation limit.

#include <gtest/gtest.h>

#include <QImage>

#include "platform/fs/file_system.h"
#include "platform/fs/file_types.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/qt/animated_image.h"
#include "platform/media/qt/media_image.h"
#include "platform/media/qt/video_background.h"
#include "ui/editor_background.h"
#include "ui/surface_test_support.h"

namespace wrenloft::testing {
namespace {

using Kind = platform::EditorBackgroundMediaKind;

TEST(EditorBackgroundTest, KindsComeFromTheExtension) {
  // None of these files is created, so the kind has to come from the path's text alone. The
  // capital GIF shows that case is ignored, and an unlisted or absent extension falls back to a
  // still image.
  const std::pair<const char*, Kind> cases[] = {
      {"/b/loop.GIF", Kind::animatedImage}, {"/b/clip.mov", Kind::video},   {"/b/clip.webm", Kind::video},
      {"/b/clip.mp4", Kind::video},         {"/b/photo.png", Kind::stillImage}, {"/b/page.pdf", Kind::stillImage},
      {"/b/noextension", Kind::stillImage},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(platform::editorBackgroundMediaKind(path), kind) << path;
}

TEST(EditorBackgroundTest, TheMediaFrameIsScaledAndShiftedFromTheAreasCentre) {
  // The area is w by h. Each side of the frame is the area's side times the scale, at least 1, and
  // its centre is the area's centre moved by dx and dy. In the second case the width is 1000 × 0.1
  // = 100 and x is 500 − 200 − 50 = 250. In the last, 5 × 0.1 = 0.5 is raised to 1, so x is 2.5 −
  // 0.5 = 2.
  struct Case {
    const char* name;
    double w, h, scale, dx, dy;
    QRectF frame;
  };
  const Case cases[] = {
      {"scale 0.1: 100 × 70 around the centre", 1000, 700, 0.1, 0, 0, QRectF(450, 315, 100, 70)},
      {"offset −200 moves the centre to x 300", 1000, 700, 0.1, -200, 0, QRectF(250, 315, 100, 70)},
      {"scale 4: four times the area, centred", 100, 50, 4, 0, 0, QRectF(-150, -75, 400, 200)},
      {"never under one point", 5, 5, 0.1, 0, 0, QRectF(2, 2, 1, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(editorBackgroundFrame(c.w, c.h, c.scale, c.dx, c.dy), c.frame) << c.name;
}

// The CRC-32 that ends every PNG chunk, worked out bit by bit. A wrong sum could get the file
// refused as damaged before its size matters.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Read as unsigned: a signed char of 0x80 or more would be sign-extended and flip the upper bits
  // of the sum too.
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is mixed in only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first; 30000 becomes 00 00 75 30.
std::string bigEndian(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts the data alone, while the checksum covers the type and the data. IEND
// therefore has length 0 but still carries a sum.
std::string chunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG whose header claims a huge picture; its few bytes would take gigabytes once decoded.
std::string hugePngHeader(std::uint32_t side) {
  // The lengths are passed explicitly because these literals hold zero bytes, at which a plain
  // conversion to std::string would stop.
  const std::string header = bigEndian(side) + bigEndian(side) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", std::string("\x78\x9c\x03\x00", 4)) +
         chunk("IEND", "");
}

TEST(EditorBackgroundTest, AStillPictureIsDecodedOncePerFileAndNeverOverTheLimit) {
  surfaceTestApplication();
  platform::TemporaryFolder folder;
  const std::string photo = folder.child("photo.png");
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(photo)));
  const std::string huge = folder.child("huge.png");
  // 30000 a side is 900 million pixels, about 3.6 GB at four bytes each.
  platform::writeWholeFile(huge, hugePngHeader(30000));

  EditorBackgroundView view(platform::localFileSystem());
  view.resize(1000, 700);
  // After the path come the opacity, the scale and the two offsets. The 40 × 20 picture keeps its
  // own size in frame(), while the view's geometry follows the area: 100 × 70 at (450, 315).
  view.update({photo, 0.5, 0.1, 0, 0});
  ASSERT_NE(view.mediaView(), nullptr);
  EXPECT_EQ(view.mediaView()->frame().size(), QSize(40, 20));
  EXPECT_EQ(view.mediaView()->geometry(), QRect(450, 315, 100, 70));
  EXPECT_EQ(view.mediaView()->opacity(), 0.5);
  view.update({photo, 0.7, 0.2, 10, 0});
  EXPECT_EQ(view.decodes(), 1) << "the same file is not read again";

  // The count rises for a refused picture too, and the media view stays in place with a null
  // frame.
  view.update({huge, 1, 1, 0, 0});
  EXPECT_EQ(view.decodes(), 2);
  EXPECT_TRUE(view.mediaView()->frame().isNull()) << "an over-limit picture draws nothing";
  EXPECT_EQ(platform::readStillImage(huge).isNull(), true);

  view.update({std::nullopt, 1, 1, 0, 0});
  EXPECT_EQ(view.mediaView(), nullptr);
}

TEST(EditorBackgroundTest, AnimatedAndVideoViewsPersistWhileTheirFileStays) {
  surfaceTestApplication();
  const std::string video = std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/media/one_second.webm";
  EditorBackgroundView view(platform::localFileSystem());
  view.resize(400, 300);
  view.update({video, 1, 1, 0, 0});
  auto* player = dynamic_cast<platform::VideoBackground*>(view.mediaView());
  ASSERT_NE(player, nullptr);
  // Comparing pointers proves that the same player lives on through a change of opacity and scale;
  // even opacity 0 does not remove it.
  view.update({video, 0, 0.5, 0, 0});
  EXPECT_EQ(view.mediaView(), player) << "an unchanged path keeps the player";
  EXPECT_EQ(player->opacity(), 0);

  // No such file is made here, so the view's type depends on the extension and not on a successful
  // load.
  view.update({std::string("/b/loop.gif"), 1, 1, 0, 0});
  EXPECT_NE(dynamic_cast<platform::AnimatedImage*>(view.mediaView()), nullptr);
}

}  // namespace
}  // namespace wrenloft::testing
