// The quick-capture panel's view: which keys send, the destination switch, the Send button, and
// the discard question before a written capture is closed.

#include "ui/quick_capture_panel.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/text/qt/text_view.h"
#include "app/pixel_contrast.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/ui/appearance.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"
#include "ui/ui_test_application.h"

namespace wrenloft::testing {
namespace {

struct Sent {
  std::u16string text;
  QuickCaptureDestination destination;
  bool operator==(const Sent&) const = default;
};

struct PanelFixture {
  PanelFixture() {
    panel.resetContent({.submit =
                            [this](const std::u16string& text, QuickCaptureDestination destination) {
                              sent.push_back({text, destination});
                              return accepts;
                            },
                        .close = [this] { ++closes; }});
    panel.show();
  }
  QuickCaptureView& view() { return *panel.view(); }
  platform::TextView& text() { return view().textArea(); }
  void type(std::u16string_view value) {
    text().setSelectedRange({static_cast<std::int64_t>(text().string().size()), 0});
    text().insertText(value);
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers,
                    QString::fromLatin1(key == Qt::Key_Return || key == Qt::Key_Enter ? "\r" : ""));
    QApplication::sendEvent(&text(), &event);
  }

  QApplication& application = uiTestApplication();
  platform::FakeDialogs dialogs;
  platform::Icons icons;
  QuickCapturePanelWindow panel{dialogs, icons};
  std::vector<Sent> sent;
  bool accepts = true;
  int closes = 0;
};

TEST(QuickCapturePanelTest, ReturnSendsWhileShiftReturnAndKeypadEnterBreakTheLine) {
  PanelFixture f;
  EXPECT_EQ(f.view().destination(), QuickCaptureDestination::notes);
  EXPECT_FALSE(f.view().sendButton().isEnabled()) << "nothing to send yet";
  f.press(Qt::Key_Return);
  EXPECT_TRUE(f.sent.empty()) << "a blank draft is not sent";

  f.type(u"First");
  EXPECT_TRUE(f.view().sendButton().isEnabled());
  f.press(Qt::Key_Return, Qt::ShiftModifier);
  f.press(Qt::Key_Enter, Qt::KeypadModifier);
  f.type(u"line");
  EXPECT_EQ(f.text().string().find(u"First"), 0u);
  EXPECT_TRUE(f.sent.empty());

  f.view().setDestination(QuickCaptureDestination::editor);
  EXPECT_EQ(f.view().destinationLabel().text(), QStringLiteral("Editor will be appended."));
  f.accepts = false;
  f.press(Qt::Key_Return, Qt::AltModifier);
  ASSERT_EQ(f.sent.size(), 1u);
  EXPECT_EQ(f.sent[0].destination, QuickCaptureDestination::editor);
  const std::u16string draft = f.sent[0].text;
  EXPECT_EQ(std::count(draft.begin(), draft.end(), u'\n') + std::count(draft.begin(), draft.end(), u'\r') +
                std::count(draft.begin(), draft.end(), u'\u2028'),
            2)
      << "two line breaks before the send";
  EXPECT_EQ(f.text().string(), draft) << "a capture that was not added keeps its text";

  f.accepts = true;
  f.press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(f.sent.size(), 2u);
  EXPECT_EQ(f.text().string(), u"") << "an added capture empties the draft";
}

TEST(QuickCapturePanelTest, SendAndTheDestinationSwitchWearTheAccentGlass) {
  PanelFixture f;
  auto& send = dynamic_cast<StyledButton&>(f.view().sendButton());
  const ButtonLook blank = send.currentLook();
  EXPECT_EQ(blank, GlassSendButtonStyle{false}.look(false)) << "a blank draft's Send looks disabled";
  EXPECT_DOUBLE_EQ(blank.foreground.light.alpha, 0.55);
  f.type(u"Words");
  const ButtonLook ready = send.currentLook();
  EXPECT_EQ(ready, GlassSendButtonStyle{true}.look(false));
  EXPECT_EQ(ready.background, platform::ThemeColors::accent().withAlpha(0.95));

  auto& notes = dynamic_cast<StyledButton&>(f.view().destinationButton(QuickCaptureDestination::notes));
  auto& editor = dynamic_cast<StyledButton&>(f.view().destinationButton(QuickCaptureDestination::editor));
  EXPECT_EQ(notes.currentLook(), GlassDestinationSegmentStyle{true}.look());
  EXPECT_EQ(editor.currentLook(), GlassDestinationSegmentStyle{false}.look());
  EXPECT_FALSE(editor.currentLook().background) << "only the selected segment has a fill";
  editor.click();
  EXPECT_EQ(editor.currentLook().foreground, platform::Color::white(1));
  EXPECT_FALSE(notes.currentLook().background);
}

// The panel as the screen shows it, over a backdrop of the look's window colour.
QImage shownPanel(QuickCapturePanelWindow& panel, bool dark) {
  QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill((dark ? platform::Appearance::darkPalette() : platform::Appearance::lightPalette()).color(QPalette::Window));
  panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

QRect rectIn(QWidget& panel, QWidget& widget) { return QRect(widget.mapTo(&panel, QPoint(0, 0)), widget.size()); }

// Both looks, switched on a panel already shown: the segments' labels and the close button read
// on the panel, the text lies on the panel itself, and the labels are sized in pixels.
TEST(QuickCapturePanelTest, LabelsAndCloseReadOnThePanelInEitherLook) {
  PanelFixture f;
  f.panel.resize(600, 248);
  for (bool dark : {true, false}) {
    f.panel.setDark(dark);
    const char* look = dark ? "dark" : "light";
    const QImage image = shownPanel(f.panel, dark);
    keepPicture(image, QStringLiteral("quick-capture-%1").arg(look));
    QWidget& close = f.view().closeButton();
    // Left of the close button, in the header's empty stretch.
    const QRect closeArea = rectIn(f.panel, close);
    const QColor panelColour = image.pixelColor(closeArea.left() - 12, closeArea.center().y());
    EXPECT_GE(strongestContrast(image, closeArea, panelColour), 4.5) << look << ": the close button";

    for (QuickCaptureDestination destination : {QuickCaptureDestination::editor, QuickCaptureDestination::notes}) {
      QWidget& segment = f.view().destinationButton(destination);
      const QRect area = rectIn(f.panel, segment);
      const QColor face = image.pixelColor(area.left() + 4, area.center().y());
      // The selected label is white on the accent, as the other controls' accent fills are.
      const bool selected = destination == f.view().destination();
      EXPECT_GE(strongestContrast(image, area.adjusted(4, 4, -4, -4), face), selected ? 2.5 : 4.5)
          << look << ": segment " << segment.property("text").toString().toStdString();
    }
    for (QLabel* label : f.view().findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      EXPECT_GE(strongestContrast(image, rectIn(f.panel, *label), panelColour), 4.5)
          << look << ": " << label->text().toStdString();
    }
    // No box of its own behind the text: the text area shows the panel's colour.
    auto* scroll = f.view().findChild<platform::ScrollView*>();
    ASSERT_NE(scroll, nullptr);
    const QRect textArea = rectIn(f.panel, *scroll);
    EXPECT_LT(contrastRatio(image.pixelColor(textArea.center()), panelColour), 1.05) << look;
  }
  EXPECT_EQ(f.view().sendButton().font().pixelSize(), 13) << "12.5 pixels, rounded";
  EXPECT_EQ(f.view().destinationButton(QuickCaptureDestination::notes).font().pixelSize(), 13);
  EXPECT_EQ(f.view().destinationLabel().font().pixelSize(), 11);

  // A later show starts in the look the panel is in.
  f.panel.setDark(true);
  f.panel.resetContent({});
  EXPECT_TRUE(f.view().isDark());
}

// Pressing Send eases it to its pressed look and back; nothing pressed jumps.
TEST(QuickCapturePanelTest, SendEasesIntoItsPressAndBack) {
  PanelFixture f;
  auto& send = dynamic_cast<StyledButton&>(f.view().sendButton());
  EXPECT_EQ(send.shownState(), QPointF(0, 0)) << "disabled, up";
  auto* motion = send.findChild<QVariantAnimation*>();
  ASSERT_NE(motion, nullptr);
  f.type(u"Words");
  EXPECT_EQ(motion->state(), QAbstractAnimation::Running) << "becoming enabled eases in too";
  motion->setCurrentTime(motion->duration());
  EXPECT_EQ(send.shownState(), QPointF(0, 1)) << "enabled, up";
  send.setDown(true);
  emit send.pressed();
  EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
  EXPECT_EQ(send.shownState(), QPointF(0, 1)) << "the press has only begun";
  motion->setCurrentTime(motion->duration());
  EXPECT_EQ(send.shownState(), QPointF(1, 1));
  send.setDown(false);
  emit send.released();
  motion->setCurrentTime(motion->duration() / 2);
  EXPECT_LT(send.shownState().x(), 0.5) << "easing out: most of the way back after half the time";
  EXPECT_GT(send.shownState().x(), 0);
  motion->setCurrentTime(motion->duration());
  EXPECT_EQ(send.shownState(), QPointF(0, 1));
}

TEST(QuickCapturePanelTest, ClosingAWrittenCaptureAsksFirst) {
  PanelFixture f;
  f.view().requestClose();
  EXPECT_EQ(f.closes, 1) << "an empty draft closes at once";
  EXPECT_TRUE(f.dialogs.alerts().empty());

  f.type(u"Keep me");
  f.dialogs.chooseButton("Cancel");
  f.view().requestClose();
  EXPECT_EQ(f.closes, 1);
  EXPECT_EQ(f.text().string(), u"Keep me");
  ASSERT_EQ(f.dialogs.alerts().size(), 1u);
  EXPECT_EQ(f.dialogs.alerts()[0].message, "Discard quick capture?");
  EXPECT_EQ(f.dialogs.alerts()[0].informativeText, "This capture has not been added to Wrenloft.");

  f.dialogs.chooseButton("Discard");
  f.view().closeButton().click();
  EXPECT_EQ(f.closes, 2);
}

// Pressing the hot key twice while "Discard quick capture?" is up hides the panel and shows it
// with a fresh view, all inside the alert's event loop. The view that asked lives until its call
// has returned, and its answer closes neither itself nor the fresh view.
TEST(QuickCapturePanelTest, AFreshViewUnderTheDiscardQuestionLeavesTheAskingViewWhole) {
  PanelFixture f;
  f.type(u"Half a thought");
  QPointer<QuickCaptureView> asking = f.panel.view();
  int freshCloses = 0;
  bool askingLivedThroughTheLoop = false;
  f.dialogs.whileAlertShows = [&](const platform::AlertRequest&) {
    f.panel.resetContent({.close = [&] { ++freshCloses; }});
    // What the alert's event loop does with the deletions posted meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    askingLivedThroughTheLoop = !asking.isNull();
  };
  f.dialogs.chooseButton("Discard");
  asking->closeButton().click();
  f.dialogs.whileAlertShows = nullptr;

  EXPECT_EQ(f.dialogs.alerts().size(), 1u);
  EXPECT_TRUE(askingLivedThroughTheLoop) << "a view is never deleted while its own call runs";
  EXPECT_EQ(f.closes, 0) << "the retired view's answer closes nothing";
  EXPECT_EQ(freshCloses, 0) << "and leaves the fresh view open";
  ASSERT_NE(f.panel.view(), asking.data());
  EXPECT_EQ(f.text().string(), u"");
  EXPECT_TRUE(asking && asking->isHidden());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(asking.isNull()) << "once its call has returned the retired view goes";

  // A view retired with no call of its own running goes at the next turn of the loop.
  QPointer<QuickCaptureView> idle = f.panel.view();
  f.panel.resetContent({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(idle.isNull());
}

// Close is a small bold "×" in the secondary label colour with no face of its own, pressed or
// not, and only the circle it sits in answers a click.
TEST(QuickCapturePanelTest, CloseIsAPlainMarkWithARoundHitArea) {
  PanelFixture f;
  f.panel.resize(600, 248);
  QAbstractButton& close = f.view().closeButton();
  EXPECT_EQ(close.size(), QSize(26, 26));
  EXPECT_EQ(close.toolTip(), QStringLiteral("Close"));
  QTest::mouseClick(&close, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(f.closes, 0) << "a corner of its square lies outside the circle";
  QTest::mouseClick(&close, Qt::LeftButton, {}, QPoint(13, 20));
  EXPECT_EQ(f.closes, 1);

  for (bool dark : {false, true}) {
    f.panel.setDark(dark);
    const char* look = dark ? "dark" : "light";
    const QRect area = rectIn(f.panel, close);
    const QImage up = shownPanel(f.panel, dark);
    const QColor panelColour = up.pixelColor(area.left() - 12, area.center().y());
    // The mark's strongest pixel is the secondary colour over the panel, not the primary one.
    QColor mark = panelColour;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (contrastRatio(up.pixelColor(x, y), panelColour) > contrastRatio(mark, panelColour)) mark = up.pixelColor(x, y);
      }
    }
    const QColor ink = toQColor(platform::ThemeColors::editorInk(), dark);
    QColor secondary;
    secondary.setRgbF(0.7 * ink.redF() + 0.3 * panelColour.redF(), 0.7 * ink.greenF() + 0.3 * panelColour.greenF(),
                      0.7 * ink.blueF() + 0.3 * panelColour.blueF());
    EXPECT_LT(contrastRatio(mark, secondary), 1.12) << look << ": the mark is drawn in the secondary colour";
    EXPECT_GT(contrastRatio(ink, secondary), 1.12) << look << ": which tells it from the primary one";
    // Pressed, the space around the mark stays the panel's: no square of paper or accent.
    close.setDown(true);
    const QImage down = shownPanel(f.panel, dark);
    close.setDown(false);
    for (const QPoint inside : {QPoint(3, 13), QPoint(13, 3), QPoint(22, 13)}) {
      EXPECT_LT(contrastRatio(down.pixelColor(area.topLeft() + inside), panelColour), 1.05) << look;
    }
  }
}

// Where the desktop composites, the window reaches beyond the panel and draws its shadow there,
// heavier below the panel than above it; the panel itself stays where it was.
TEST(QuickCapturePanelTest, AComposingDesktopShowsThePanelsOwnShadow) {
  PanelFixture f;
  EXPECT_FALSE(f.panel.isShadowed()) << "nothing composites offscreen";
  EXPECT_EQ(f.panel.panelRect(), QRect(0, 0, 600, 248));
  f.panel.move(200, 150);
  f.panel.setShadowed(true);
  const int margin = QuickCapturePanelWindow::kShadowMargin;
  EXPECT_EQ(f.panel.size(), QSize(600 + 2 * margin, 248 + 2 * margin));
  EXPECT_EQ(f.panel.pos(), QPoint(200 - margin, 150 - margin));
  EXPECT_EQ(f.panel.panelRect(), QRect(margin, margin, 600, 248));
  EXPECT_EQ(f.view().geometry(), f.panel.panelRect());

  QImage image(f.panel.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  f.panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  keepPicture(image, QStringLiteral("quick-capture-shadow"));
  const QRect panel = f.panel.panelRect();
  const QColor below = image.pixelColor(panel.center().x(), panel.bottom() + 6);
  const QColor above = image.pixelColor(panel.center().x(), panel.top() - 6);
  EXPECT_GT(below.alpha(), above.alpha()) << "the shadow falls below the panel";
  EXPECT_GT(above.alpha(), 0);
  EXPECT_GE(below.alpha(), 40);
  EXPECT_LT(below.lightness(), 40) << "a shadow is dark";
  EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "and fades out before the window's edge";

  f.panel.setShadowed(false);
  EXPECT_EQ(f.panel.size(), QSize(600, 248));
  EXPECT_EQ(f.panel.pos(), QPoint(200, 150));
}

TEST(QuickCapturePanelTest, EveryShowStartsFromAFreshView) {
  PanelFixture f;
  f.type(u"Draft");
  f.view().setDestination(QuickCaptureDestination::editor);
  f.panel.resetContent({});
  EXPECT_EQ(f.text().string(), u"");
  EXPECT_EQ(f.view().destination(), QuickCaptureDestination::notes);
  f.panel.setAlpha(0.72);
  EXPECT_NEAR(f.panel.windowOpacity(), 0.72, 1.0 / 255) << "Qt keeps opacity in 256 steps";
  EXPECT_EQ(f.panel.size(), QSize(600, 248));
  EXPECT_EQ(f.panel.windowTitle(), QStringLiteral("Write Anywhere"));
}

}  // namespace
}  // namespace wrenloft::testing
