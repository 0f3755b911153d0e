#pragma once

#include <QPointer>

#include <memory>

#include "editor/spelling_panel.h"
#include "editor/substitutions_panel.h"
#include "editor/wrenloft_text_editor.h"

namespace wrenloft {

// The panels two text actions open beside the editor, as the editor's commands see them.
class EditorTextActionPanels {
 public:
  virtual ~EditorTextActionPanels() = default;
  virtual void showSpellingPanel() = 0;
  // "Check spelling" moved the selection (or found nothing): an open spelling panel follows.
  virtual void spellingSelectionDidChange() = 0;
  virtual void showSubstitutionsPanel() = 0;
};

// The toolkit's panels of one editor, made on first use as tool windows over `owner` (the
// editor's scroll view) and destroyed with it.
class TextActionPanels final : public EditorTextActionPanels {
 public:
  TextActionPanels(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* owner);
  ~TextActionPanels() override;

  void showSpellingPanel() override;
  void spellingSelectionDidChange() override;
  void showSubstitutionsPanel() override;

  // Null until first shown.
  SpellingPanel* spellingPanel() const { return spelling_; }
  SubstitutionsPanel* substitutionsPanel() const { return substitutions_; }

 private:
  std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator_;
  QPointer<QWidget> owner_;
  QPointer<SpellingPanel> spelling_;
  QPointer<SubstitutionsPanel> substitutions_;
};

}  // namespace wrenloft
