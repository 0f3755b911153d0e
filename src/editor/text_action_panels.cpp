/*
 * Creates the spelling and substitutions panels on first request and presents the same ones again
 * later. The QPointer members become null when a panel is deleted elsewhere, so the next request
 * builds a new one.
 */
#include "editor/text_action_panels.h"


namespace wrenloft {

TextActionPanels::TextActionPanels(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* owner)
    : coordinator_(std::move(coordinator)), owner_(owner) {}

TextActionPanels::~TextActionPanels() {
  // Panels the owner already took down are null here.
  delete spelling_;
  delete substitutions_;
}

void TextActionPanels::showSpellingPanel() {
  if (!spelling_) spelling_ = new SpellingPanel(coordinator_, owner_);
  spelling_->present();
}

void TextActionPanels::spellingSelectionDidChange() {
  // Never creates a panel, and leaves a hidden one untouched.
  if (spelling_ && spelling_->isVisible()) spelling_->showSelectedWord();
}

void TextActionPanels::showSubstitutionsPanel() {
  if (!substitutions_) substitutions_ = new SubstitutionsPanel(coordinator_, owner_);
  substitutions_->present();
}

}  // namespace wrenloft
