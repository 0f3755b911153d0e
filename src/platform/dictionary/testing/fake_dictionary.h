#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dictionary/dictionary.h"

namespace wrenloft::platform {

// A dictionary that records every word it is asked for and opens (true) until told otherwise.
class FakeDictionary final : public Dictionary {
 public:
  bool openSystemLookUp(std::u16string_view word) override;

  void setOpens(bool opens) { opens_ = opens; }
  const std::vector<std::u16string>& lookedUp() const { return lookedUp_; }

 private:
  bool opens_ = true;
  std::vector<std::u16string> lookedUp_;
};

}  // namespace wrenloft::platform
