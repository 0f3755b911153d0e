#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "platform/core/main_queue.h"
#include "review/repeats/repeats_services.h"
#include "review/ui/repeated_language_entry_row.h"
#include "ui/dark_appearance_pane.h"
#include "ui/store_view_refresh.h"

class QScrollArea;
class QVBoxLayout;

namespace wrenloft {

namespace platform {
class Clipboard;
}

class ReviewLabel;
class WrenloftStore;
class WritingReviewCard;

// What the Repeats pane needs beside the store: the Repeats services (occurrence routines,
// dictionary, word client, executor) and the clipboard its Copy buttons write to.
struct RepeatsPaneServices {
  RepeatsServices repeats;
  platform::Clipboard* clipboard = nullptr;
};

// The name filter of the summary card: a plum plate with the person symbol, "Name filter", what
// the filter does now, and an On/Off chip.
class RepeatsNameFilterButton final : public QAbstractButton, public DarkAppearancePane {
 public:
  explicit RepeatsNameFilterButton(QWidget* parent = nullptr);
  void setShowsNames(bool showsNames);
  bool showsNames() const { return showsNames_; }
  std::string symbol() const;
  QString description() const;
  QString chipText() const;
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool showsNames_ = false;
  bool dark_ = false;
};

// The pane of the Repeats tool: a summary card with the section's title and subtitle and the
// name filter, then "Most Used" and "Style Groups" with one row per entry, and the quiet state
// when both are empty, in a scroll view over the frosted backdrop. It reads the report, the
// selection, the name filter, and each entry's occurrence index and thesaurus lookup once per
// evaluation. Rows are kept by entry id: a row keeps its view state while its id stays, and a
// re-render keeps the scroll position.
class RepeatedLanguagePane final : public QWidget, public DarkAppearancePane {
 public:
  RepeatedLanguagePane(WrenloftStore& store, platform::MainQueue& queue, RepeatsPaneServices services,
                       QWidget* parent = nullptr);
  ~RepeatedLanguagePane() override;

  void setDarkAppearance(bool dark) override;
  void evaluateNow();
  int evaluations() const { return refresh_ ? refresh_->evaluations() : 0; }

  QScrollArea* scrollArea() const { return scroll_; }
  ReviewLabel* sectionTitle() const { return sectionTitle_; }
  ReviewLabel* sectionSubtitle() const { return sectionSubtitle_; }
  RepeatsNameFilterButton* nameFilter() const { return nameFilter_; }
  // The rows of "Most Used" (words) and "Style Groups", in order.
  std::vector<RepeatedLanguageEntryRow*> wordRows() const;
  std::vector<RepeatedLanguageEntryRow*> styleGroupRows() const;
  RepeatedLanguageEntryRow* rowFor(const std::u16string& id) const;
  // The visible texts of the sections and the quiet state, top to bottom (for tests).
  QStringList sectionTexts() const;

 private:
  struct Section {
    ReviewLabel* title = nullptr;
    ReviewLabel* empty = nullptr;
    QVBoxLayout* rows = nullptr;
    std::vector<RepeatedLanguageEntryRow*> shown;
  };
  struct Inputs {
    std::u16string sectionTitle;
    std::u16string sectionSubtitle;
    bool showsNames = false;
    std::vector<RepeatedLanguageEntryRowValues> words;
    std::vector<RepeatedLanguageEntryRowValues> groups;
  };
  void read();
  void apply();
  void applySection(Section& section, const std::vector<RepeatedLanguageEntryRowValues>& values, QWidget* parent);
  RepeatedLanguageEntryRowActions actionsFor(const RepeatedLanguageEntry& entry);
  void copy(const std::u16string& word, std::u16string_view status);
  Section makeSection(const QString& title, QVBoxLayout* content, QWidget* parent);

  WrenloftStore& store_;
  RepeatsPaneServices services_;
  Inputs inputs_;
  QScrollArea* scroll_ = nullptr;
  WritingReviewCard* summary_ = nullptr;
  ReviewLabel* sectionTitle_ = nullptr;
  ReviewLabel* sectionSubtitle_ = nullptr;
  RepeatsNameFilterButton* nameFilter_ = nullptr;
  Section words_;
  Section groups_;
  QWidget* quiet_ = nullptr;
  std::map<std::u16string, RepeatedLanguageEntryRow*> rows_;
  bool dark_ = false;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
