#pragma once

#include <string>

namespace wrenloft {

// What the Help menu opens; the help windows implement it.
class HelpWindows {
 public:
  virtual ~HelpWindows() = default;
  virtual void showHelp() = 0;
  // A window showing the Markdown resource `resourceName` under `title`.
  virtual void showMarkdownResource(const std::u16string& title, const std::string& resourceName) = 0;
};

}  // namespace wrenloft
