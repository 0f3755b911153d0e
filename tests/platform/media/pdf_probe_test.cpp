#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/qt/qt_pdf_probe.h"
#include "platform/media/testing/fake_pdf_probe.h"

namespace wrenloft::platform {
namespace {

// A one-page PDF with a correct cross-reference table.
std::string onePagePdf() {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    std::string digits = std::to_string(offset);
    pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST(QtPdfProbeTest, OnlyAReadablePdfOpens) {
  TemporaryFolder folder;
  writeWholeFile(folder.child("Outline.pdf"), onePagePdf());
  writeWholeFile(folder.child("Notes.pdf"), "# Not a PDF at all\n");
  writeWholeFile(folder.child("Empty.pdf"), "");
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {"Outline.pdf", true},
      {"Notes.pdf", false},
      {"Empty.pdf", false},
      {"Missing.pdf", false},
  };
  const QtPdfProbe probe;
  for (const auto& c : cases) EXPECT_EQ(probe.canOpen(folder.child(c.name)), c.opens) << c.name;
}

TEST(FakePdfProbeTest, OpensWhatItWasToldAndKeepsEveryQuestion) {
  FakePdfProbe probe;
  probe.markReadable("/docs/a.pdf");
  EXPECT_TRUE(probe.canOpen("/docs/a.pdf"));
  EXPECT_FALSE(probe.canOpen("/docs/b.pdf"));
  probe.acceptAll();
  EXPECT_TRUE(probe.canOpen("/docs/b.pdf"));
  EXPECT_EQ(probe.probedPaths(), (std::vector<std::string>{"/docs/a.pdf", "/docs/b.pdf", "/docs/b.pdf"}));
}

}  // namespace
}  // namespace wrenloft::platform
