#include "review/rules/notes/name_drift_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

// Each phrase either pattern is written with, alone in a line of words that hold none of them,
// so that a word the shortcut forgot makes its line differ; then lines where the words are cut
// short, run into other words or split across a line break.
const std::vector<std::u16string> kPhrases = {
    u"typo", u"misspelled", u"proofreader", u"proofread", u"simplify", u"simplified", u"simplifies",
    u"replacement", u"replacement order", u"replacement  label", u"replace", u"replacing", u"fix",
    u"cleanup pass", u"product name", u"product names", u"product team", u"product labels",
    u"product variant", u"catalog", u"catalog section", u"interface labels", u"casual nouns",
    u"character name", u"included in the list", u"overwhelm the report", u"exactly as written",
    u"treated as", u"written by", u"listed across", u"names treated", u"names appeared", u"two names",
    u"help page", u"help footer", u"help section", u"sidebar section", u"writing menu",
    u"character index", u"scratchpad", u"notes window", u"graph view", u"setting window",
    u"settings window", u"settings screen", u"interface feature", u"interface label", u"belonged to",
    u"belong in", u"version history", u"version", u"versions", u"snapshot", u"snapshots",
    u"restored draft", u"restored drafts", u"export path", u"file name", u"filenames", u"filename",
    u"modal verb", u"month", u"months", u"two doctor", u"two doctors", u"notes.md", u"~/drafts",
    u"folder read", u"file said", u"binder printed", u"receipt displayed", u"sign was labeled",
    u"label was  labelled", u"note was titled", u"screen was called", u"terminal was named",
    u"display was marked", u"warning was tagged", u"sticker read", u"button said", u"text read",
    u"box said", u"plaque read", u"labeled", u"labelled", u"titled", u"called", u"named", u"marked",
    u"tagged", u"filed under", u"written  as",
};
const std::vector<std::u16string> kLines = {
    u"prefix suffix fixture typography fixate monthly versioned snapshotted",
    u"see notes.mdx and ~ /drafts",
    u"the folder was\n labeled",
    u"the notebook said",
    u"a sign\u2019s text was titled",
    u"the warning. it said",
    u"they called her",
    u"mara walked along the harbor wall",
    u"\u201cwe should go,\u201d she said.",
    u"",
};

TEST(NameDriftPatterns, WordShortcutsAnswerAsThePatterns) {
  std::vector<std::u16string> texts = kLines;
  for (const std::u16string& phrase : kPhrases) {
    texts.push_back(u"we saw the " + phrase + u" there");
    texts.push_back(u"we saw the " + phrase);
    texts.push_back(u"we saw the " + phrase + u"s");
  }
  // Neighbouring lines joined, so that words meet across the join and the line break.
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2) texts.push_back(texts[i] + u"\n" + texts[i + 1]);
  int metaLines = 0;
  int leadIns = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::u16string& text = texts[i];
    const bool meta = nameDriftMetaTextPattern().hasMatch(text);
    const bool leadIn = signLeadInPattern().hasMatch(text);
    EXPECT_EQ(isNameDriftMetaText(text), meta) << "meta text, case " << i;
    EXPECT_EQ(isSignLeadIn(text), leadIn) << "sign lead-in, case " << i;
    metaLines += meta ? 1 : 0;
    leadIns += leadIn ? 1 : 0;
  }
  // Both answers occur, so the shortcut is compared where it skips the pattern and where it runs it.
  EXPECT_GT(metaLines, 10);
  EXPECT_LT(metaLines, static_cast<int>(texts.size()) - 5);
  EXPECT_GT(leadIns, 5);
  EXPECT_LT(leadIns, static_cast<int>(texts.size()) - 5);
}

}  // namespace
}  // namespace wrenloft
