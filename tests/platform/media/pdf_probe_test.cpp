#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/qt/qt_pdf_probe.h"
#include "platform/media/testing/fake_pdf_probe.h"
#include "platform/media/testing/minimal_pdf.h"

namespace wrenloft::platform {
namespace {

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
