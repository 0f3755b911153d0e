#pragma once

#include <memory>
#include <string_view>

namespace wrenloft::platform {

// The desktop's dictionary, asked to show a word's entry. Callers ask through this interface; the
// application installs the system backend and tests a recording double.
class Dictionary {
 public:
  virtual ~Dictionary() = default;

  // Shows the dictionary's entry for the word. False, with nothing opened, when the desktop has
  // no dictionary to show it in.
  virtual bool openSystemLookUp(std::u16string_view word) = 0;
  // Whether there is a dictionary to open at all: views offer Look Up only when there is.
  virtual bool isAvailable() const = 0;
};

// The dictionary of this desktop. Linux has no system dictionary reachable by address (in
// "dict://word" the word is taken for a host name), so it opens nothing and reports that it is
// unavailable.
std::unique_ptr<Dictionary> makeSystemDictionary();

}  // namespace wrenloft::platform
