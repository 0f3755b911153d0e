/*
 * Records an owned copy of each word, even when lookups are set to fail.
 */
#include "platform/dictionary/testing/fake_dictionary.h"

namespace wrenloft::platform {

bool FakeDictionary::openSystemLookUp(std::u16string_view word) {
  lookedUp_.emplace_back(word);
  return opens_;
}

}  // namespace wrenloft::platform
