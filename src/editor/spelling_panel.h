#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "editor/wrenloft_text_editor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wrenloft {

// The spelling panel: the misspelled word selected in the editor with the dictionary's guesses,
// and the buttons that change it, find the next one, or accept it (for this session or for good).
// Every action goes through the editor's coordinator, so a change is one undoable edit.
class SpellingPanel final : public QDialog {
 public:
  static constexpr const char* kTitle = "Spelling";
  static constexpr const char* kChangeTitle = "Change";
  static constexpr const char* kFindNextTitle = "Find Next";
  static constexpr const char* kIgnoreTitle = "Ignore";
  static constexpr const char* kLearnTitle = "Learn";
  static constexpr const char* kNoMisspellings = "No misspelled words.";
  static constexpr const char* kNoDictionary = "No spelling dictionary is installed.";

  SpellingPanel(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* parent);

  // Shows the panel at the selected misspelling, finding the next one when the selection holds none.
  void present();
  // Takes the editor's selection as the word to correct when it is a misspelling.
  void showSelectedWord();

  void change();
  void findNext();
  void ignore();
  void learn();

  const std::u16string& misspelledWord() const { return misspelled_; }
  QLineEdit* correctionField() const { return correction_; }
  QListWidget* guessList() const { return guesses_; }
  QLabel* statusLabel() const { return status_; }
  QPushButton* changeButton() const { return change_; }

 private:
  // The selected text when it is exactly one word the dictionary does not know; empty otherwise.
  std::u16string selectedMisspelling() const;

  std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator_;
  std::u16string misspelled_;
  QLineEdit* correction_ = nullptr;
  QListWidget* guesses_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* ignore_ = nullptr;
  QPushButton* learn_ = nullptr;
};

}  // namespace wrenloft
