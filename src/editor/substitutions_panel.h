#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "editor/wrenloft_text_editor.h"
#include "model/editor_commands.h"

class QCheckBox;

namespace wrenloft {

// The substitutions panel: a check box for each substitution switch of the editor's text view.
// A box flips its switch as the menu's toggle does; the boxes follow the view whenever the panel
// is shown or becomes active.
class SubstitutionsPanel final : public QDialog {
 public:
  static constexpr const char* kTitle = "Substitutions";

  struct Switch {
    EditorTextCommand::Kind toggle;
    const char* title;
  };
  static constexpr Switch kSwitches[] = {
      {EditorTextCommand::Kind::toggleSmartInsertDelete, "Smart Copy/Paste"},
      {EditorTextCommand::Kind::toggleAutomaticQuoteSubstitution, "Smart Quotes"},
      {EditorTextCommand::Kind::toggleAutomaticDashSubstitution, "Smart Dashes"},
      {EditorTextCommand::Kind::toggleAutomaticLinkDetection, "Smart Links"},
      {EditorTextCommand::Kind::toggleAutomaticDataDetection, "Data Detectors"},
      {EditorTextCommand::Kind::toggleAutomaticTextReplacement, "Text Replacement"},
  };

  SubstitutionsPanel(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* parent);

  void present();
  // The boxes take the view's switches.
  void refresh();
  // The box of a toggle command; null for any other command.
  QCheckBox* checkBox(EditorTextCommand::Kind toggle) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator_;
  std::vector<QCheckBox*> boxes_;
};

}  // namespace wrenloft
