#pragma once

#include <optional>
#include <string>

#include "platform/text/text_view_command.h"
#include "platform/unicode/range16.h"

namespace wrenloft::platform {

class TextView;

// What the owner of a text view may decide and hear. Every method has a harmless default.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  // Asked before every change; `replacement` is empty (nullopt) for attribute-only changes.
  virtual bool textViewShouldChangeText(TextView&, Range16 /*range*/, const std::optional<std::u16string>& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChangeText(TextView&) {}
  // Programmatic and user selection changes are told the same way.
  virtual void textViewDidChangeSelection(TextView&, Range16 /*oldSelection*/) {}
  // A command (insertTab, insertBacktab, insertNewline, deleteBackward, moves…); return true
  // when handled, and the view does nothing more.
  virtual bool textViewDoCommand(TextView&, TextViewCommand /*command*/) { return false; }
  virtual void textViewDidEndEditing(TextView&) {}
};

}  // namespace wrenloft::platform
