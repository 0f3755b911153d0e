// A page's script dialogs over the real engine, offscreen.
#include "platform/web/qt/qt_web_view.h"

#include <gtest/gtest.h>

#include "platform/web/qt/web_test_application.h"

#include <functional>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

namespace wrenloft::platform {
namespace {

// A dialog runs its own event loop: the first one of the kind to show is answered from inside it.
template <class Dialog>
void answerFirst(QObject& owner, std::function<void(Dialog&)> answer) {
  auto* poll = new QTimer(&owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<Dialog*>(top); dialog && dialog->isVisible()) {
        poll->stop();
        answer(*dialog);
        return;
      }
    }
  });
  poll->start(20);
}

// The page's words go into the dialogs as text: "Q&A" keeps its "&", a tag stays letters.
TEST(QtWebView, ScriptDialogsShowThePageWordsAsWritten) {
  testing::webTestApplication();
  QtWebView view({});
  view.widget()->resize(400, 300);
  view.widget()->show();
  const QString words = "Q&A <b>bold</b> & <img src=\"file:///etc/hostname\">";
  const QUrl origin("https://dialog.example/");

  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  answerFirst<QMessageBox>(*view.widget(), [&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    format = box.textFormat();
    box.accept();
  });
  view.page()->setHtml("<script>setTimeout(() => { alert('" + words + "'); document.title = 'alerted'; }, 0)</script>",
                       origin);
  EXPECT_TRUE(QTest::qWaitFor([&view] { return view.title() == "alerted"; }, 30'000));
  EXPECT_EQ(title, "dialog.example says");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, words);

  format = Qt::AutoText;
  QString shownValue;
  answerFirst<QInputDialog>(*view.widget(), [&](QInputDialog& prompt) {
    if (auto* label = prompt.findChild<QLabel*>()) {
      text = label->text();
      format = label->textFormat();
    }
    shownValue = prompt.textValue();
    prompt.setTextValue("typed");
    prompt.accept();
  });
  view.page()->setHtml("<script>setTimeout(() => { document.title = prompt('" + words + "', 'default'); }, 0)</script>",
                       origin);
  EXPECT_TRUE(QTest::qWaitFor([&view] { return view.title() == "typed"; }, 30'000));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, words);
  EXPECT_EQ(shownValue, "default");
}

}  // namespace
}  // namespace wrenloft::platform
