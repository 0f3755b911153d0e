// Every command that reads the document to keep it or hand it out reads what the window shows:
// the editor's typing still waiting for its publish reaches the store first.

#include <gtest/gtest.h>

#include "store_test_support.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using testing::StoreHarness;

constexpr const char16_t* kShown = u"The words on the screen";

// Services that note the body the store holds when each of them is reached.
class ReadingProjects final : public StoreProjectSync {
 public:
  void saveProject(WrenloftStore& store, const std::string&) override { read(store); }
  void restoreSavedCopy(WrenloftStore& store, const FernwickSavedCopySummary&) override { read(store); }
  bool takeVersionSnapshot(WrenloftStore& store, WrenloftSnapshotKind) override {
    read(store);
    return true;
  }
  void loadNewerHandoffDraft(WrenloftStore& store) override { read(store); }
  void keepCurrentHandoffDraft(WrenloftStore& store) override { read(store); }
  void saveHandoffLocalCopy(WrenloftStore& store) override { read(store); }

  // Keeps a copy of the body as it is at this moment, so a hand-over that comes later cannot hide
  // an early read.
  void read(const WrenloftStore& store) { bodies.push_back(store.currentEditorBody()); }
  std::vector<std::u16string> bodies;
};

class ReadingSession final : public StoreSessionAutosave {
 public:
  // Borrows the projects object so that autosave reads land in the same list; that object must
  // outlive the session.
  explicit ReadingSession(ReadingProjects& projects) : projects_(projects) {}
  void writeLocalAutosave(WrenloftStore& store) override { projects_.read(store); }

 private:
  ReadingProjects& projects_;
};

TEST(EditorTextReadersTest, EachCommandReadsTheEditorsTextFirst) {
  struct Case {
    const char* name;
    std::function<void(WrenloftStore&)> run;
  };
  const std::vector<Case> cases = {
      {"Save", [](WrenloftStore& s) { s.saveDocument(); }},
      {"export and print", [](WrenloftStore& s) { EXPECT_EQ(s.exportDocument().text, kShown); }},
      {"the close check", [](WrenloftStore& s) { EXPECT_EQ(s.needsSaveProjectPrompt(), ProjectCloseAction::saveProjectFile); }},
      {"closing", [](WrenloftStore& s) { s.persistBeforeClose(); }},
      {"switching away", [](WrenloftStore& s) { s.sessionSwitchAutosave(); }},
      {"a snapshot", [](WrenloftStore& s) { s.takeVersionSnapshot(WrenloftSnapshotKind::recent); }},
      {"Revert to Saved Copy", [](WrenloftStore& s) { s.restoreSavedCopy(FernwickSavedCopySummary{}); }},
      {"loading a newer draft", [](WrenloftStore& s) { s.loadNewerHandoffDraft(); }},
      {"keeping this draft", [](WrenloftStore& s) { s.keepCurrentHandoffDraft(); }},
      {"keeping a local copy", [](WrenloftStore& s) { s.saveHandoffLocalCopy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreHarness harness;
    auto projects = std::make_shared<ReadingProjects>();
    StoreEnvironment environment = harness.environment();
    environment.projectSync = projects;
    environment.sessionAutosave = std::make_shared<ReadingSession>(*projects);
    auto store = WrenloftStore::create(environment, platform::Uuid::random());
    store->documentURL.set("/nonexistent/Book.wrenloft");
    // An editor that shows more than it has published.
    int handOvers = 0;
    // Captures locals by reference, so it may run only while this loop pass lasts.
    store->setEditorTextHandOver([&] {
      ++handOvers;
      store->handleEditorTextChange(std::u16string(kShown));
    });
    c.run(*store);
    // At least one, since a command may ask more than once.
    EXPECT_GE(handOvers, 1);
    for (const std::u16string& body : projects->bodies) EXPECT_EQ(body, kShown);
    // The loop above passes on an empty list, so the services must have been reached. The two
    // excluded commands return their answer, which their own lambdas check.
    if (std::string(c.name) != "export and print" && std::string(c.name) != "the close check") {
      EXPECT_FALSE(projects->bodies.empty()) << "the command reached its service";
    }
  }
}

}  // namespace
}  // namespace wrenloft
