#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dictionary/dictionary.h"

namespace wrenloft::platform {

// A dictionary that records every word it is asked for, is available and opens (true) until told
// otherwise.
class FakeDictionary final : public Dictionary {
 public:
  bool openSystemLookUp(std::u16string_view word) override;

  bool isAvailable() const override { return available_; }

  void setOpens(bool opens) { opens_ = opens; }
  void setAvailable(bool available) { available_ = available; }
  const std::vector<std::u16string>& lookedUp() const { return lookedUp_; }

 private:
  bool opens_ = true;
  bool available_ = true;
  std::vector<std::u16string> lookedUp_;
};

}  // namespace wrenloft::platform
