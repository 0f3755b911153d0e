/*
 * Drives the undo manager with a small document whose setter registers a closure that puts the old
 * text back. Undo runs that closure, which calls the setter again, and the registration made
 * meanwhile becomes the redo step. With a queue, the registrations of one turn share a group that
 * closes when the turn runs; other tests open groups explicitly or register without a queue.
 */
#include "platform/text/undo_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/testing/manual_queue.h"

namespace wrenloft::platform {
namespace {

// A tiny document whose edits register their inverse, the way the text view and the store do.
struct Doc {
  UndoManager& undo;
  std::string text;
  void set(std::string next) {
    std::string old = text;
    text = std::move(next);
    // The old text is captured by value before the overwrite, but the document only by pointer, so
    // it must outlive any action that may still run. The first argument is the target that
    // removeAllActions matches.
    undo.registerUndo(this, [this, old] { set(old); });
  }
};

TEST(UndoManagerTest, GroupsEverythingRegisteredInOneTurn) {
  ManualQueue queue;
  UndoManager undo(&queue);
  Doc doc{undo, ""};
  doc.set("a");
  doc.set("ab");
  EXPECT_EQ(undo.groupingLevel(), 1);
  queue.runOneTurn();
  EXPECT_EQ(undo.groupingLevel(), 0);
  doc.set("abc");
  queue.runOneTurn();
  EXPECT_EQ(undo.undoCount(), 2u);

  undo.undo();
  EXPECT_EQ(doc.text, "ab");
  // The first group holds two inverses, run newest first: set("a"), then set(""). In registration
  // order the text would end as "a".
  undo.undo();
  EXPECT_EQ(doc.text, "");
  EXPECT_FALSE(undo.canUndo());
  undo.redo();
  EXPECT_EQ(doc.text, "ab");
  undo.redo();
  EXPECT_EQ(doc.text, "abc");
  EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManagerTest, UndoInsideTheTurnClosesTheTurnsGroupFirst) {
  ManualQueue queue;
  UndoManager undo(&queue);
  Doc doc{undo, "x"};
  doc.set("xy");
  EXPECT_TRUE(undo.canUndo());
  undo.undo();
  EXPECT_EQ(doc.text, "x");
  EXPECT_EQ(undo.groupingLevel(), 0);
  queue.runUntilIdle();  // the stale close of that turn's group does nothing
  EXPECT_EQ(undo.groupingLevel(), 0);
  EXPECT_TRUE(undo.canRedo());
}

TEST(UndoManagerTest, ExplicitNestedGroupsUndoAsOneStepWithTheOuterName) {
  UndoManager undo;  // no queue: only explicit groups
  Doc doc{undo, ""};
  undo.beginUndoGrouping();
  doc.set("1");
  undo.beginUndoGrouping();
  doc.set("12");
  undo.setActionName("Inner");
  undo.endUndoGrouping();
  undo.setActionName("Outer");
  EXPECT_EQ(undo.groupingLevel(), 1);
  undo.endUndoGrouping();
  EXPECT_EQ(undo.undoActionName(), "Outer");
  undo.undo();
  EXPECT_EQ(doc.text, "");
  EXPECT_EQ(undo.redoActionName(), "Outer");
  undo.redo();
  // The undo registered "12" and then "1" as the texts to restore, so redo also runs backwards:
  // "1", then "12".
  EXPECT_EQ(doc.text, "12");
}

TEST(UndoManagerTest, ReportsUndoingAndRedoingStatesAndNotifications) {
  UndoManager undo;
  std::vector<std::string> seen;
  bool wasUndoing = false;
  Doc doc{undo, "a"};
  undo.addObserver([&](UndoManager::Event e) {
    if (e == UndoManager::Event::willUndo) seen.push_back("willUndo");
    if (e == UndoManager::Event::didUndo) seen.push_back("didUndo");
    if (e == UndoManager::Event::didRedo) seen.push_back("didRedo");
  });
  undo.registerUndo(&doc, [&] {
    wasUndoing = undo.isUndoing();
    doc.set("a");
  });
  // Assigning the field directly skips set, so the action registered by hand above stays the only
  // one to undo.
  doc.text = "b";
  undo.undo();
  EXPECT_TRUE(wasUndoing);
  EXPECT_FALSE(undo.isUndoing());
  undo.redo();
  EXPECT_EQ(seen, (std::vector<std::string>{"willUndo", "didUndo", "didRedo"}));
}

TEST(UndoManagerTest, NewRegistrationClearsRedoAndRemovingATargetDropsItsActions) {
  ManualQueue queue;
  UndoManager undo(&queue);
  Doc a{undo, ""};
  Doc b{undo, ""};
  a.set("a1");
  queue.runOneTurn();
  b.set("b1");
  queue.runOneTurn();
  undo.undo();
  EXPECT_TRUE(undo.canRedo());
  // The undone b1 step sits on the redo side and this registration discards it, which leaves the
  // groups of a1 and a2.
  a.set("a2");
  EXPECT_FALSE(undo.canRedo());
  queue.runOneTurn();

  // A group emptied by the removal must not count as a step, or canUndo would still be true.
  undo.removeAllActions(&a);
  EXPECT_FALSE(undo.canUndo());  // only a's groups were left
  b.set("b2");
  queue.runOneTurn();
  undo.removeAllActions(&b);
  EXPECT_EQ(undo.undoCount(), 0u);
}

TEST(UndoManagerTest, DisabledRegistrationRecordsNothing) {
  UndoManager undo;
  Doc doc{undo, ""};
  undo.disableUndoRegistration();
  doc.set("x");
  undo.enableUndoRegistration();
  EXPECT_FALSE(undo.canUndo());
}

}  // namespace
}  // namespace wrenloft::platform
