/*
 * Supplies a dictionary that opens nothing and reports itself unavailable, so callers get a usable
 * object instead of a null pointer.
 */
#include "platform/dictionary/dictionary.h"

namespace wrenloft::platform {

namespace {

class UnavailableDictionary final : public Dictionary {
 public:
  bool openSystemLookUp(std::u16string_view) override { return false; }
  bool isAvailable() const override { return false; }
};

}  // namespace

std::unique_ptr<Dictionary> makeSystemDictionary() { return std::make_unique<UnavailableDictionary>(); }

}  // namespace wrenloft::platform
