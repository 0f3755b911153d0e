#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <string_view>

namespace wrenloft {

namespace platform {
class FileSystem;
class Resources;
}  // namespace platform

// The windows that show a Markdown file of the resources ("What's New", the notices): one window
// per resource, built once with the text read then, and shown again (never rebuilt) afterwards.
class MarkdownResourceWindows {
 public:
  MarkdownResourceWindows(const platform::Resources& resources, const platform::FileSystem& fileSystem);
  ~MarkdownResourceWindows();

  // `resourceName` without its ".md".
  void show(const std::u16string& title, const std::string& resourceName);
  // The file's text, or a heading with the title and a sentence saying no file was found.
  std::u16string loadText(const std::string& resourceName, const std::u16string& title) const;

  // The text without a first line that repeats the title as a level-one heading (the window shows
  // the title above the text already), nor the blank lines after it.
  static std::u16string textBelowTitle(std::u16string_view text, std::u16string_view title);
  // Every window, open or later built, in the light or dark look.
  void setDark(bool dark);

  QWidget* window(const std::string& resourceName) const;
  std::size_t windowCount() const { return windows_.size(); }

 private:
  const platform::Resources& resources_;
  const platform::FileSystem& fileSystem_;
  std::map<std::string, QPointer<QWidget>> windows_;
  bool dark_ = false;
};

}  // namespace wrenloft
