/*
 * Fills three entries of the host's table with factories that make a pane for the store and parent
 * they are given. Assigning replaces an entry already there, and the fix factory holds its own
 * copy of the keys.
 */
#include "review/ui/review_tool_pane_makers.h"

#include "review/ui/flow_pane.h"
#include "review/ui/proofread_pane.h"
#include "review/ui/splits_pane.h"

namespace wrenloft {

void addProofreadFlowSplitsPaneMakers(WritingReviewToolPaneMakers& makers, ReviewCardKeys keys) {
  makers[WritingReviewTool::fix] = [keys](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new ClunkerFixerPane(store, keys, parent);
  };
  makers[WritingReviewTool::punctuation] = [](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new SentenceStructurePane(store, parent);
  };
  makers[WritingReviewTool::lineEdit] = [](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new LineEditPane(store, parent);
  };
}

}  // namespace wrenloft
