#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace wrenloft {

// An immutable set of lower-case words; membership is exact string equality, so callers
// lower-case (and take ’ as ') before they ask.
class ReviewWordSet {
 public:
  ReviewWordSet(std::initializer_list<std::u16string_view> words);
  explicit ReviewWordSet(std::span<const std::u16string_view> words);

  // True when the word is in the set, exactly as given.
  bool contains(std::u16string_view word) const { return words_.find(word) != words_.end(); }
  std::size_t size() const { return words_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const {
      return std::hash<std::u16string_view>{}(text);
    }
  };
  std::unordered_set<std::u16string, Hash, std::equal_to<>> words_;
};

// Common words never taken for names when capitalised (65 words).
const ReviewWordSet& reviewCommonWords();
// Articles, pronouns, conjunctions and prepositions never taken for names (35 words).
const ReviewWordSet& reviewFunctionWords();
// Speech verbs that make a word beside them a dialogue tag (13 words).
const ReviewWordSet& reviewSpeechVerbs();
// Two-word phrases (joined by one blank) whose words are not names (5 phrases).
const ReviewWordSet& reviewFixedPhrases();
// Past-tense action and speech verbs after which a capitalised word reads as a subject (71 words).
const ReviewWordSet& reviewActionVerbs();

// The Splits engines know the same lists under their own names.
inline const ReviewWordSet& commonCapitalizedWords() { return reviewCommonWords(); }
inline const ReviewWordSet& sentenceOpenerWords() { return reviewFunctionWords(); }

}  // namespace wrenloft
