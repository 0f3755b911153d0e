#pragma once

#include "review/ui/review_card_keys.h"
#include "review/ui/writing_review_pane.h"

namespace wrenloft {

// Adds the makers of the Proofread, Flow and Splits panes to the host's makers. The panes are
// shown whenever the store reports their tool active; `keys` is the application's mapping from
// bindings to keys, which Proofread's numbered cards answer.
void addProofreadFlowSplitsPaneMakers(WritingReviewToolPaneMakers& makers, ReviewCardKeys keys);

}  // namespace wrenloft
