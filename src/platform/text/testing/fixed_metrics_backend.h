#pragma once

#include "platform/text/layout_backend.h"

namespace wrenloft::platform {

// A layout backend without fonts: every glyph has the same advance and every line the same
// height, so positions can be computed by hand. Wraps at blanks (or anywhere for a word longer
// than the line), honours tabs, U+2028 line breaks, spacings and indents of the paragraph style.
class FixedMetricsBackend final : public LayoutBackend {
 public:
  struct Metrics {
    double advance = 8;
    double lineHeight = 16;
    double ascent = 12;
    double tabInterval = 32;
  };
  FixedMetricsBackend() = default;
  explicit FixedMetricsBackend(Metrics metrics) : metrics_(metrics) {}

  std::unique_ptr<ParagraphLayout> layoutParagraph(const ParagraphLayoutRequest& request) override;
  double estimatedLineHeight() const override { return metrics_.lineHeight; }
  double estimatedCharacterWidth() const override { return metrics_.advance; }
  const Metrics& metrics() const { return metrics_; }

 private:
  Metrics metrics_;
};

}  // namespace wrenloft::platform
