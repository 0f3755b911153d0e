/*
 * Stands in for the editor's widget so that styling and layout code can be timed alone. An edit
 * goes straight into the storage, which the layout manager lays out through the container and the
 * Qt backend, and the clip view supplies a fixed visible area. Questions about focus, permission
 * to edit and undo get constant answers, and the notices a widget would act on do nothing. The
 * selection is a plain value that edits leave as it is, so the caller sets it.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_text_surface.h"
#include "platform/text/clip_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/layout_manager.h"
#include "platform/text/text_container.h"

namespace wrenloft::bench {

// The editor's text system without its widget: storage, Qt layout, a 1000 × 800 clip view and
// a selection. Needs the application first: the layout backend asks Qt for fonts.
class BenchSurface final : public EditorTextSurface {
 public:
  // The height is practically unbounded, so text wraps at 1000 but does not run out of room below.
  explicit BenchSurface(std::u16string text)
      : storage_(std::move(text)),
        container_(platform::Size{1000, platform::kGreatestFiniteMagnitude}),
        layout_(storage_, container_, backend_) {
    clip_.setBoundsSize({1000, 800});
  }
  platform::TextStorage& textStorage() override { return storage_; }
  platform::LayoutManager& layoutManager() override { return layout_; }
  platform::Point textContainerOrigin() const override { return {0, 0}; }
  platform::Range16 selectedRange() const override { return selection_; }
  void setSelectedRange(platform::Range16 range) override { selection_ = range; }
  platform::ClipView* clipView() override { return &clip_; }
  bool hasKeyboardFocus() const override { return true; }
  void takeKeyboardFocus() override {}
  bool shouldChangeText(platform::Range16, const std::optional<std::u16string>&) override { return true; }
  void replaceCharacters(platform::Range16 range, std::u16string_view text) override {
    storage_.replaceCharacters(range, text);
  }
  void didChangeText() override {}
  const platform::AttributesPtr& typingAttributes() const override { return typing_; }
  void setTypingAttributes(platform::Attributes a) override { typing_ = platform::makeAttributes(std::move(a)); }
  bool isUndoingOrRedoing() const override { return false; }
  void setNeedsDisplay() override {}
  TextCheckingSwitches textCheckingSwitches() const override { return {}; }
  void setTextCheckingSwitches(const TextCheckingSwitches&) override {}
  platform::ClipView& clip() { return clip_; }

 private:
  // Declaration order matters: layout_ is constructed from the three members above it, so they
  // must exist before it and outlive it.
  platform::TextStorage storage_;
  platform::TextContainer container_;
  platform::QtLayoutBackend backend_;
  platform::LayoutManager layout_;
  platform::ClipView clip_;
  platform::Range16 selection_;
  platform::AttributesPtr typing_ = platform::emptyAttributes();
};

}  // namespace wrenloft::bench
