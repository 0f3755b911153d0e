#pragma once

#include <stdexcept>
#include <string>

// What closing a session needs to do about its document, and why an outline reference cannot
// be shown.
namespace wrenloft {

enum class ProjectCloseAction {
  none,             // blank, or the project file on disk already holds the document
  promptToSave,     // not stored in a project file: ask the writer
  saveProjectFile,  // a project file that lags behind the document: write it now
};

// A reference file that cannot be shown; description() is the alert's text.
class OutlineReferenceError : public std::runtime_error {
 public:
  enum class Kind { missingFile, invalidPDF, unsupportedFormat };

  explicit OutlineReferenceError(Kind kind) : std::runtime_error(descriptionOf(kind)), kind_(kind) {}

  Kind kind() const { return kind_; }
  std::string description() const { return what(); }

  static const char* descriptionOf(Kind kind) {
    switch (kind) {
      case Kind::missingFile:
        return "The selected outline reference file could not be found.";
      case Kind::invalidPDF:
        return "The selected PDF could not be read.";
      case Kind::unsupportedFormat:
        return "Choose a Markdown, text, or PDF file.";
    }
    return "";
  }

 private:
  Kind kind_;
};

}  // namespace wrenloft
