// Pictures under the allocation limit, aspect fitting, the first page of a PDF, a GIF's frames
// and the silent looping video.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMediaPlayer>

#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/qt/animated_image.h"
#include "platform/media/qt/media_image.h"
#include "platform/media/qt/video_background.h"
#include "platform/media/testing/minimal_pdf.h"

namespace wrenloft::platform {
namespace {

QApplication& application() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "wl_platform_media_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// A one-pixel GIF.
std::string onePixelGif() {
  static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                        0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(MediaImageTest, AspectFitCentresAndKeepsTheRatio) {
  EXPECT_EQ(aspectFitRect({200, 100}, QRectF(0, 0, 100, 100)), QRectF(0, 25, 100, 50));
  EXPECT_EQ(aspectFitRect({100, 200}, QRectF(0, 0, 100, 100)), QRectF(25, 0, 50, 100));
  EXPECT_EQ(aspectFitRect({0, 0}, QRectF(0, 0, 100, 100)), QRectF(50, 50, 0, 0));
}

TEST(MediaImageTest, PicturesAreReadUnderTheLimitAndPdfsByTheirFirstPage) {
  application();
  TemporaryFolder folder;
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(folder.child("blue.png"))));
  writeWholeFile(folder.child("broken.png"), "not a picture");
  writeWholeFile(folder.child("page.pdf"), onePagePdf());

  EXPECT_EQ(readStillImage(folder.child("blue.png")).size(), QSize(64, 64));
  EXPECT_TRUE(readStillImage(folder.child("blue.png"), 64 * 64 * 4 - 1).isNull()) << "one byte over the limit";
  EXPECT_TRUE(readStillImage(folder.child("broken.png")).isNull());
  EXPECT_TRUE(readStillImage(folder.child("missing.png")).isNull());
  const QImage page = readPdfFirstPage(folder.child("page.pdf"), 100);
  EXPECT_EQ(page.size(), QSize(100, 100));
  EXPECT_TRUE(readPdfFirstPage(folder.child("broken.png")).isNull());
}

TEST(AnimatedImageTest, PlaysAGifAndKeepsPlayingWhenGivenTheSamePath) {
  application();
  TemporaryFolder folder;
  writeWholeFile(folder.child("dot.gif"), onePixelGif());
  AnimatedImage view;
  view.setPath(folder.child("dot.gif"));
  EXPECT_FALSE(view.frame().isNull());
  EXPECT_TRUE(view.isPlaying());
  view.setPath(folder.child("dot.gif"));
  EXPECT_TRUE(view.isPlaying());
  view.setPath(folder.child("missing.gif"));
  EXPECT_TRUE(view.frame().isNull()) << "an unreadable GIF leaves the view empty";
}

TEST(VideoBackgroundTest, ASilentVideoRestartsAtItsEndAndPausesWhileHidden) {
  application();
  VideoBackground view;
  view.resize(64, 48);
  view.show();
  view.setPath(std::string(WRENLOFT_TEST_FIXTURES_DIR) + "/media/one_second.webm");
  QMediaPlayer* player = view.player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->audioOutput(), nullptr) << "no sound ever";
  EXPECT_EQ(player->loops(), QMediaPlayer::Infinite);
  if (!player->isAvailable()) GTEST_SKIP() << "no media backend";
  // Playback runs on the media framework's clock; the bound only keeps a broken backend from
  // hanging the test.
  const QDeadlineTimer bound(20000);
  while ((view.frame().isNull() || view.restarts() == 0) && !bound.hasExpired() &&
         player->error() == QMediaPlayer::NoError) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  if (player->error() != QMediaPlayer::NoError) GTEST_SKIP() << "the backend cannot decode WebM here";
  EXPECT_FALSE(view.frame().isNull());
  EXPECT_GE(view.restarts(), 1);
  view.hide();
  EXPECT_NE(player->playbackState(), QMediaPlayer::PlayingState);
}

}  // namespace
}  // namespace wrenloft::platform
