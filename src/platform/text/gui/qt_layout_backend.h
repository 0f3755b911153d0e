#pragma once

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

#include "platform/text/attributes.h"
#include "platform/text/layout_backend.h"

namespace wrenloft::platform {

// A paragraph shaped by Qt. The QTextLayout holds the paragraph's text without its terminator.
class QtParagraphLayout final : public ParagraphLayout {
 public:
  double xForOffset(size_t line, int64_t offset) const override;
  int64_t offsetForX(size_t line, double x) const override;

  QTextLayout textLayout;
  int preeditPosition = -1;
  int preeditLength = 0;
};

// Lays out paragraphs with QTextLayout: runs become QTextCharFormats, the paragraph style a
// QTextOption plus our own line placement (indents, spacings, line height limits).
class QtLayoutBackend final : public LayoutBackend {
 public:
  QtLayoutBackend();

  std::unique_ptr<ParagraphLayout> layoutParagraph(const ParagraphLayoutRequest& request) override;
  double estimatedLineHeight() const override;
  double estimatedCharacterWidth() const override;

  // The font for text without a font attribute.
  void setDefaultFont(const FontDescriptor& font);
  const FontDescriptor& defaultFont() const { return defaultFont_; }
  // Colours are resolved for this appearance when paragraphs are laid out.
  void setDarkAppearance(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    // The cached formats hold colours resolved for the other appearance.
    formats_.clear();
  }
  bool isDarkAppearance() const { return dark_; }

  const QFont& font(const FontDescriptor& descriptor);
  QTextCharFormat charFormat(const Attributes& attributes);

  // A paragraph's layout takes its first run's font as its own (on by default); off, it takes a
  // font made from the first character's descriptor. Both lay out and draw the same.
  void setSharesFirstRunFont(bool on) { sharesFirstRunFont_ = on; }

 private:
  struct FontKey {
    FontDescriptor d;
    bool operator==(const FontKey& o) const { return d == o.d; }
  };
  struct FontKeyHash {
    size_t operator()(const FontKey& k) const;
  };
  std::unordered_map<FontKey, QFont, FontKeyHash> fonts_;
  // Formats are cached per attribute set; runs share attribute pointers, so most lookups hit.
  std::unordered_map<const Attributes*, std::pair<AttributesPtr, QTextCharFormat>> formats_;
  FontDescriptor defaultFont_;
  bool dark_ = false;
  bool sharesFirstRunFont_ = true;
  double estLineHeight_ = 16;
  double estCharWidth_ = 7;
};

// Converts a font descriptor to a QFont (pixel sizes, OpenType weights).
QFont makeQFont(const FontDescriptor& descriptor);

}  // namespace wrenloft::platform
