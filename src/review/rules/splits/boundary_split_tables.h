#pragma once

#include <string_view>
#include <vector>

#include "review/rules/splits/splits_gate.h"
#include "review/rules/text/rule_patterns.h"

// The ordered tables of boundary patterns behind the lineEdit action: every row marks one place
// where an overloaded sentence can be cut in two. Each table runs every row, in order, and
// returns their candidates in row order.
namespace wrenloft::LineEditEngine {

// Subordinate-clause rows (through subordinateClauseSplit).
std::vector<Candidate> subordinateClauseSplitCandidates(std::u16string_view text);
// Boundary rows (through boundarySplit) and the one phrase row (through connectorPhraseSplit).
std::vector<Candidate> boundarySplitCandidates(std::u16string_view text);
// Action-chain rows (through boundarySplit).
std::vector<Candidate> actionChainSplitCandidates(std::u16string_view text);
// The three tables with the cheap tests of one gate built for the text (which it must view).
std::vector<Candidate> subordinateClauseSplitCandidates(const SplitsGate& gate);
std::vector<Candidate> boundarySplitCandidates(const SplitsGate& gate);
std::vector<Candidate> actionChainSplitCandidates(const SplitsGate& gate);

// The three tables' candidates, in table order, with every row's pattern tried whether or not its
// cheap tests admit the text: what the gated tables must always equal.
std::vector<Candidate> ungatedSplitTableCandidates(std::u16string_view text);

// How many rows each table holds: subordinate clauses, boundaries (the phrase row included) and
// action chains.
struct SplitTableSizes {
  std::size_t subordinateClause = 0;
  std::size_t boundary = 0;
  std::size_t actionChain = 0;
};
SplitTableSizes splitTableSizes();

}  // namespace wrenloft::LineEditEngine
