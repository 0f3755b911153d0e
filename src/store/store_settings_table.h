#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/observation_registrar.h"
#include "platform/settings/defaults.h"
#include "store/store_property.h"

// The user settings the store mirrors as numbers and switches: each one's property, key,
// default, range and rules, once (store_settings_table.cpp). The table makes the properties,
// reads them when a store starts, and writes what an assignment or a pane's width setter
// keeps. Settings with a value of their own kind (appearance, font, review mode, shortcuts, the
// background image) are read and written beside it, in store_settings.cpp.
namespace wrenloft {

class WrenloftStore;

// How a stored number becomes the setting's value when a store starts.
enum class SettingRead {
  // A number above 0 is clamped into the range; anything else (absent, 0, negative, text that is
  // no number) gives the default.
  positive,
  // A present key is clamped into the range, whatever number it converts to (text that is no
  // number counts as 0); an absent key (or NaN) gives the default.
  present,
};

// What an assignment to the setting's property writes. A value that is not a number never
// reaches the defaults file, whose writer refuses it (and every later write with it).
enum class SettingWrite {
  // The value as assigned, unclamped (every control keeps to the range itself; the next store
  // clamps what it reads). An infinity or NaN becomes the default first.
  asAssigned,
  // The value clamped into the range: an out-of-range assignment is announced, then its clamped
  // value, and only that is written. A NaN becomes the default first; an infinity is clamped.
  clamped,
  // Nothing: only the pane's width setter writes, clamped, with NaN as the default.
  bySetter,
};

struct NumberSetting {
  StoreProperty<double> WrenloftStore::*property;
  platform::PropertyId name;
  std::string_view key;
  double defaultValue;
  double lowest;
  double highest;
  SettingRead read;
  SettingWrite write;

  double intoRange(double value) const;
  // The value a new store starts with.
  double readFrom(const platform::Defaults& stored) const;
  // What an assignment keeps of `value` before it is compared (see SettingWrite).
  double sanitized(double value) const;
};

struct FlagSetting {
  StoreProperty<bool> WrenloftStore::*property;
  platform::PropertyId name;
  std::string_view key;
  bool defaultValue;
  // False for switches that never survive a restart: every store starts at the default.
  bool survivesRestart = true;
  // Read when `key` is absent; never written.
  std::string_view olderKey = {};

  // The value a new store starts with: the stored one read as a flag, else the default.
  bool readFrom(const platform::Defaults& stored) const;
};

// A whole number, read like a `positive` number setting and written as assigned.
struct CountSetting {
  StoreProperty<std::int64_t> WrenloftStore::*property;
  platform::PropertyId name;
  std::string_view key;
  std::int64_t defaultValue;
  std::int64_t lowest;
  std::int64_t highest;

  std::int64_t readFrom(const platform::Defaults& stored) const;
};

std::span<const NumberSetting> numberSettings();
std::span<const FlagSetting> flagSettings();
std::span<const CountSetting> countSettings();

// The row of a property the table holds; a property it does not hold aborts.
const NumberSetting& numberSetting(StoreProperty<double> WrenloftStore::*property);
const FlagSetting& flagSetting(StoreProperty<bool> WrenloftStore::*property);
const CountSetting& countSetting(StoreProperty<std::int64_t> WrenloftStore::*property);

}  // namespace wrenloft
