#include "web/script_syntax_check.h"

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

struct ContextRelease {
  void operator()(OpaqueJSContext* context) const { JSGlobalContextRelease(context); }
};
struct StringRelease {
  void operator()(OpaqueJSString* string) const { JSStringRelease(string); }
};

}  // namespace

ScriptSyntax checkScriptSyntax(std::string_view script) {
  // Handed over as UTF-16 with its length: the C-string entry would stop at an embedded NUL and
  // pass judgement on a prefix.
  const std::optional<std::u16string> utf16 = platform::utf8ToUtf16(script);
  if (!utf16) return ScriptSyntax::invalid;

  std::unique_ptr<OpaqueJSContext, ContextRelease> context(JSGlobalContextCreate(nullptr));
  if (!context) return ScriptSyntax::parserUnavailable;
  std::unique_ptr<OpaqueJSString, StringRelease> source(
      JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(utf16->data()), utf16->size()));
  if (!source) return ScriptSyntax::parserUnavailable;

  JSValueRef exception = nullptr;
  const bool valid = JSCheckScriptSyntax(context.get(), source.get(), nullptr, 1, &exception);
  return valid ? ScriptSyntax::valid : ScriptSyntax::invalid;
}

}  // namespace wrenloft
