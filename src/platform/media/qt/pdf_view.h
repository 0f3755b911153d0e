#pragma once

#include <QPdfView>

#include <optional>
#include <string>

class QPdfDocument;

namespace wrenloft::platform {

// A PDF shown continuously, one page wide, on a clear background. The view remembers the path it
// opened, so drawing it again with the same file keeps the open document and its position.
class PdfView final : public QPdfView {
  Q_OBJECT
 public:
  explicit PdfView(QWidget* parent = nullptr);
  ~PdfView() override;

  // Opens `path` unless the document already open came from the same (standardised) path; a file
  // that is no readable PDF leaves the view empty. Fits the page to the width again either way.
  void showFile(const std::string& path);

  // The open document, none when the last file could not be read.
  QPdfDocument* openDocument() const;
  const std::optional<std::string>& documentPath() const { return path_; }

 private:
  QPdfDocument* document_ = nullptr;
  std::optional<std::string> path_;
};

}  // namespace wrenloft::platform
