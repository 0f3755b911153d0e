/*
 * Gives each clarity signal kind the title shown to the writer. Titles are separate from the raw
 * names and may differ from them: subjectDrift reads "Focus Shift" and fillerStack reads "Softener
 * Stack".
 */
#include "model/writing_review_types.h"

namespace wrenloft {

std::u16string_view title(ClaritySignalKind kind) {
  // There is no default label, so a compiler that warns about switches can point out a kind added
  // without a title.
  switch (kind) {
    case ClaritySignalKind::physicalBlocking: return u"Hard to Picture";
    case ClaritySignalKind::actionChain: return u"Many Actions";
    case ClaritySignalKind::objectOverload: return u"Object Load";
    case ClaritySignalKind::subjectDrift: return u"Focus Shift";
    case ClaritySignalKind::timelineLoad: return u"Timeline Load";
    case ClaritySignalKind::realityAnchorShift: return u"Reality Anchor Shift";
    case ClaritySignalKind::escalationStack: return u"Escalation Stack";
    case ClaritySignalKind::scenePileup: return u"Scene Pileup";
    case ClaritySignalKind::countLogic: return u"Count Logic";
    case ClaritySignalKind::identityLoad: return u"Identity Load";
    case ClaritySignalKind::inventoryCompression: return u"Inventory Compression";
    case ClaritySignalKind::dialogueObjectMismatch: return u"Dialogue/Object Mismatch";
    case ClaritySignalKind::perspectiveLoop: return u"Perspective Loop";
    case ClaritySignalKind::pronounBlur: return u"Pronoun Load";
    case ClaritySignalKind::attachmentDrift: return u"Attachment Drift";
    case ClaritySignalKind::pressureCompression: return u"Compressed Beat";
    case ClaritySignalKind::directionDrift: return u"Direction Shift";
    case ClaritySignalKind::modifierStack: return u"Modifier Stack";
    case ClaritySignalKind::fillerStack: return u"Softener Stack";
    case ClaritySignalKind::repeatedConcept: return u"Repeated Idea";
    case ClaritySignalKind::tenseShift: return u"Tense Shift";
    case ClaritySignalKind::chapterEcho: return u"Chapter Echo";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; the result
  // is then an empty view.
  return {};
}

}  // namespace wrenloft
