/*
 * Checks that extra character mappings can be added to a font's ToUnicode stream while the PDF
 * around it stays consistent. A small PDF is built by hand, patched, and then read back through
 * its own numbers: the stream length, the cross-reference offsets and startxref. Input that does
 * not match must come back byte for byte.
 */
#include "platform/print/qt/pdf_unicode_map.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wrenloft::platform {
namespace {

// A PDF laid out as Qt writes one: a Type0 font over a CID font, its ToUnicode stream, an object
// after them, and a cross-reference table of fixed-width entries.
std::string qtLikePdf() {
  // Object 3 lists two widths, which fits the glyph count of 2 that the tests pass with the font
  // name. The length of 56 in object 4 covers its content up to endstream, so changing that text
  // means counting again.
  const std::vector<std::string> objects = {
      "1 0 obj\n<< /Type /Catalog >>\nendobj\n",
      "2 0 obj\n<< /Type /Font\n/Subtype /Type0\n/BaseFont /Symbola\n/Encoding /Identity-H\n/DescendantFonts [3 0 R]\n"
      "/ToUnicode 4 0 R>>\nendobj\n",
      "3 0 obj\n<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /Symbola\n/CIDToGIDMap /Identity\n/W [0 [627 1027 ]\n]\n"
      ">>\nendobj\n",
      "4 0 obj\n<< /Length 56 >>\nstream\n1 beginbfrange\n<0000> <0000> <0000>\nendbfrange\nendcmap\n\nendstream\nendobj\n",
      "5 0 obj\n<< /Last true >>\nendobj\n",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (const auto& object : objects) {
    // A line break goes before each object, hence the + 1: the header line takes 9 bytes, so
    // object 1 starts at offset 10.
    offsets.push_back(pdf.size() + 1);
    pdf += "\n" + object;
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 6\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    // Each entry must be exactly 20 bytes, line end included, because readers find entries by
    // multiplication.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size 6 >>\nstartxref\n" + std::to_string(xref) + " \n%%EOF\n";
  return pdf;
}

// Every cross-reference entry points at its object's header, and startxref at the table.
void expectCrossReferencesHold(const std::string& pdf) {
  // The marker is 10 characters long, and stoul stops at the blank after the number.
  const size_t start = pdf.rfind("startxref\n") + 10;
  const size_t xref = std::stoul(pdf.substr(start));
  ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);
  // Skips the 20 bytes of the free entry for object 0.
  size_t at = pdf.find("0000000000 65535 f \n", xref) + 20;
  for (int object = 1; object <= 5; ++object, at += 20) {
    const size_t offset = std::stoul(pdf.substr(at, 10));
    EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0) << object;
  }
}

TEST(PdfUnicodeMap, AddsSupplementaryCharactersToTheFontsMap) {
  const std::string patched = addPdfUnicodeMappings(qtLikePdf(), {{"Symbola", 2, {{1, U'\U0001F30A'}}}});
  // U+1F30A is written as its UTF-16 surrogate pair, and the new block goes in just before
  // endcmap.
  const std::string entry = "1 beginbfchar\n<0001> <D83CDF0A>\nendbfchar\nendcmap";
  const size_t stream = patched.find("<< /Length ");
  ASSERT_NE(stream, std::string::npos);
  // Jumps from the start of the content by the declared length, which must land exactly on
  // endstream.
  const size_t length = std::stoul(patched.substr(stream + 11));
  const size_t content = patched.find("stream\n", stream) + 7;
  EXPECT_EQ(patched.substr(content + length, 10), "endstream\n") << "the stream's length follows its content";
  EXPECT_NE(patched.find(entry), std::string::npos) << patched;
  // Object 5 and the table lie after the grown stream, so their offsets have to move with it.
  expectCrossReferencesHold(patched);
}

TEST(PdfUnicodeMap, LeavesThePdfAsItIsWhenTheFontDoesNotMatch) {
  const std::string pdf = qtLikePdf();
  struct Case {
    const char* name;
    PdfFontCharacters font;
  };
  // Each case breaks one condition and keeps the others intact.
  const std::vector<Case> cases = {
      {"another font", {"Unifont", 2, {{1, U'\U0001F30A'}}}},
      {"another glyph count", {"Symbola", 3, {{1, U'\U0001F30A'}}}},
      {"nothing to add", {"Symbola", 2, {}}},
  };
  for (const auto& c : cases) EXPECT_EQ(addPdfUnicodeMappings(pdf, {c.font}), pdf) << c.name;
  EXPECT_EQ(addPdfUnicodeMappings("not a PDF", {{"Symbola", 2, {{1, U'x'}}}}), "not a PDF");
  // Shows that the hand-built PDF is consistent to begin with, so a failure after patching comes
  // from the patch.
  expectCrossReferencesHold(pdf);
}

}  // namespace
}  // namespace wrenloft::platform
