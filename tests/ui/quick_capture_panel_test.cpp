// The quick-capture panel's view: which keys send, the destination switch, the Send button, and
// the discard question before a written capture is closed.

#include "ui/quick_capture_panel.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/text/qt/text_view.h"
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
