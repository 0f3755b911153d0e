#pragma once

#include "review/rules/text/review_word_lists.h"

// The fixed English lexicons the clarity metrics count with. Every set holds lower-case words and
// is built once, on first use; callers look a word up already lower-cased.
namespace wrenloft::ClaritySignalEngine {

// Forms of verbs of handling and moving the body (57 words).
const ReviewWordSet& physicalActionWords();
// Every physical-action word plus verbs of speech, gaze, expression, effort and thought (97 words).
const ReviewWordSet& actionWords();
// Words that chain clauses and beats (19 words).
const ReviewWordSet& connectorWords();
// Words that add pressure or simultaneity to a beat (18 words).
const ReviewWordSet& pressureWords();
// Body parts, clothing, furniture and placement words (30 words).
const ReviewWordSet& bodyWords();
// Prepositions of place (17 words).
const ReviewWordSet& spatialWords();
// Adverbs that shape an action (16 words).
const ReviewWordSet& modifierWords();
// Hedges and softeners (15 words).
const ReviewWordSet& softenerWords();
// Third-person pronouns whose reference a reader has to track (9 words).
const ReviewWordSet& pronounWords();
// Words never tallied as repeated concepts (27 words).
const ReviewWordSet& conceptStopWords();
// Props, food and furniture of the scenes the detectors are tuned to (50 words).
const ReviewWordSet& objectWords();
// Determiners that introduce a prop (8 words).
const ReviewWordSet& objectDeterminers();
// Capitalised words that are never actor names (31 words).
const ReviewWordSet& actorStopWords();
// Words that turn a sentence late (13 words).
const ReviewWordSet& lateTurnWords();
// Words ending in "ing" that are not participles (6 words).
const ReviewWordSet& participleExceptions();

}  // namespace wrenloft::ClaritySignalEngine
