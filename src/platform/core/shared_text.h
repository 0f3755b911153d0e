#pragma once

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// An immutable UTF-16 text that many holders share: copying it copies a pointer, never the
// characters. Its characters never change once made, so a background writer may read them while
// the main thread goes on editing its own text.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string text) : text_(std::make_shared<const std::u16string>(std::move(text))) {}
  SharedText(const char16_t* text) : SharedText(std::u16string(text)) {}
  explicit SharedText(std::shared_ptr<const std::u16string> text) : text_(std::move(text)) {}

  const std::u16string& str() const { return text_ ? *text_ : emptyString(); }
  operator const std::u16string&() const { return str(); }
  operator std::u16string_view() const { return str(); }
  // The buffer itself, for a holder that outlives this value (null for the empty text).
  const std::shared_ptr<const std::u16string>& buffer() const { return text_; }

  std::size_t size() const { return str().size(); }
  bool empty() const { return str().empty(); }
  const char16_t* data() const { return str().data(); }
  // Whether both hold the very same characters in memory (two empty texts do).
  bool sharesBufferWith(const SharedText& other) const { return text_ == other.text_ || (empty() && other.empty()); }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    if (a.sharesBufferWith(b)) return true;
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
  }
  friend bool operator==(const SharedText& a, std::u16string_view b) { return std::u16string_view(a.str()) == b; }
  friend bool operator==(const SharedText& a, const std::u16string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char16_t* b) { return std::u16string_view(a.str()) == b; }

 private:
  static const std::u16string& emptyString() {
    static const std::u16string none;
    return none;
  }

  std::shared_ptr<const std::u16string> text_;
};

// For test failure messages: the length, and the text itself when it is short.
inline void PrintTo(const SharedText& text, std::ostream* out) {
  *out << "SharedText(" << text.size() << " units";
  if (text.size() <= 80) {
    *out << ": \"";
    for (char16_t c : text.str()) {
      if (c >= 0x20 && c < 0x7f) {
        *out << static_cast<char>(c);
      } else {
        *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
      }
    }
    *out << '"';
  }
  *out << ')';
}

}  // namespace wrenloft::platform
