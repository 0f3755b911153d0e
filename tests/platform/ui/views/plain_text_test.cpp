// Outside text shown as written by the widgets Qt would otherwise read it with.
#include "platform/ui/plain_text.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include "platform/ui/testing/shown_text.h"
#include "view_model.h"

namespace wrenloft::platform {
namespace {

// Titles as pages, headings and file names have them.
const QString kTitles[] = {"Notes",           "Q&A",          "<img src=\"file:///etc/hostname\">",
                           "&lt;b&gt; typed", "Draft [*] two", "[*][*]",
                           "a  b & <c>",      "Tom & Jerry &amp; friends"};

TEST(PlainText, TooltipsShowTheTextItself) {
  testing::ensureApplication();
  for (const QString& title : kTitles) {
    EXPECT_EQ(testing::shownToolTip(plainToolTip(title)), title) << title.toStdString();
  }
  // Several lines stay several lines, with or without characters that look like markup.
  for (const QString& lines : {QString("Clarity\n<b>x</b>\nWhy."), QString("Note\nplain\nSeen here")}) {
    EXPECT_EQ(testing::shownToolTip(plainToolTip(lines)), lines) << lines.toStdString();
  }
}

TEST(PlainText, MenuEntriesShowTheTextAndTakeNoMnemonic) {
  testing::ensureApplication();
  QMenu menu;
  for (const QString& title : kTitles) {
    QAction* entry = menu.addMenu(plainMenuText(title))->menuAction();
    EXPECT_TRUE(QKeySequence::mnemonic(entry->text()).isEmpty()) << title.toStdString();
    EXPECT_EQ(testing::shownMenuEntry(menu, *entry), title);
  }
  // A tab would start the entry's shortcut column.
  QAction* tabbed = menu.addAction(plainMenuText("Left\tRight"));
  EXPECT_EQ(testing::shownMenuEntry(menu, *tabbed), "Left Right");
}

TEST(PlainText, WindowTitlesKeepTheUnsavedMarkAsText) {
  testing::ensureApplication();
  for (const QString& title : kTitles) {
    QWidget window;
    window.setWindowTitle(plainWindowTitle(title));
    window.winId();
    EXPECT_EQ(window.windowHandle()->title(), title);
  }
}

}  // namespace
}  // namespace wrenloft::platform
