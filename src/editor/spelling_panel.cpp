/*
 * Runs a non-modal spelling dialog on the editor's current selection. showSelectedWord reads the
 * selection into misspelled_ and fills the field, guesses, status and buttons from it; the actions
 * then work on that remembered word, not on a fresh look at the selection. Changing, ignoring and
 * learning each end in findNext, which has the coordinator check spelling and then refreshes the
 * panel. The coordinator is held weakly and locked for each use, so once it is gone the panel
 * finds no word.
 */
#include "editor/spelling_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/command_text.h"
#include "editor/editor_coordinator.h"
#include "editor/spell_checker.h"

namespace wrenloft {

SpellingPanel::SpellingPanel(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* parent)
    : QDialog(parent, Qt::Tool), coordinator_(std::move(coordinator)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setModal(false);
  correction_ = new QLineEdit(this);
  guesses_ = new QListWidget(this);
  status_ = new QLabel(this);
  change_ = new QPushButton(QString::fromUtf8(kChangeTitle), this);
  auto* findNext = new QPushButton(QString::fromUtf8(kFindNextTitle), this);
  ignore_ = new QPushButton(QString::fromUtf8(kIgnoreTitle), this);
  learn_ = new QPushButton(QString::fromUtf8(kLearnTitle), this);
  // Push buttons in a QDialog are auto-default, so Return in the correction field would also click
  // one of them, on top of the returnPressed connection below.
  change_->setAutoDefault(false);
  findNext->setAutoDefault(false);
  ignore_->setAutoDefault(false);
  learn_->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(correction_, 0, 0);
  layout->addWidget(change_, 0, 1);
  layout->addWidget(guesses_, 1, 0, 4, 1);
  layout->addWidget(findNext, 1, 1);
  layout->addWidget(ignore_, 2, 1);
  layout->addWidget(learn_, 3, 1);
  layout->addWidget(status_, 5, 0, 1, 2);

  connect(change_, &QPushButton::clicked, this, [this] { change(); });
  // `this->` is needed because the local button hides the method of the same name.
  connect(findNext, &QPushButton::clicked, this, [this] { this->findNext(); });
  connect(ignore_, &QPushButton::clicked, this, [this] { ignore(); });
  connect(learn_, &QPushButton::clicked, this, [this] { learn(); });
  connect(correction_, &QLineEdit::returnPressed, this, [this] { change(); });
  // Clearing the list can report an empty current text, which must not wipe the correction field.
  connect(guesses_, &QListWidget::currentTextChanged, this, [this](const QString& guess) {
    if (!guess.isEmpty()) correction_->setText(guess);
  });
  // Sets the text again because double-clicking the guess that is already current sends no change
  // signal, and the field may have been edited since.
  connect(guesses_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    correction_->setText(item->text());
    change();
  });
}

// The selection must match the reported range exactly: with "teh cat" selected and only "teh"
// misspelled, the ranges differ and the result is empty.
std::u16string SpellingPanel::selectedMisspelling() const {
  auto c = coordinator_.lock();
  EditorTextSurface* surface = c ? c->surface() : nullptr;
  if (!surface) return {};
  const std::u16string& text = surface->string();
  const platform::Range16 s = editor::clampToText(surface->selectedRange(), surface->length());
  if (s.empty()) return {};
  const std::vector<platform::Range16> misspelled = c->spellingDictionary().misspelledRanges(text, s);
  if (misspelled.size() != 1 || misspelled.front() != s) return {};
  return text.substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length));
}

// Searches only when the selection is not already a misspelling, so opening the panel on one
// doesn't skip past it.
void SpellingPanel::present() {
  if (selectedMisspelling().empty()) {
    if (auto c = coordinator_.lock()) c->checkSpelling();
  }
  showSelectedWord();
  show();
  raise();
  activateWindow();
}

void SpellingPanel::showSelectedWord() {
  misspelled_ = selectedMisspelling();
  guesses_->clear();
  correction_->setText(QString::fromStdU16String(misspelled_));
  auto c = coordinator_.lock();
  const bool available = c && c->spellingDictionary().isAvailable();
  if (!misspelled_.empty()) {
    for (const std::u16string& guess : c->spellingDictionary().guesses(misspelled_)) {
      guesses_->addItem(QString::fromStdU16String(guess));
    }
  }
  // A missing dictionary is reported first, since without one an empty word says nothing about the
  // text.
  status_->setText(!available             ? QString::fromUtf8(kNoDictionary)
                   : misspelled_.empty()  ? QString::fromUtf8(kNoMisspellings)
                                          : QString());
  // Find Next is not in this list, so it stays usable when there is no word to act on.
  for (QPushButton* button : {change_, ignore_, learn_}) button->setEnabled(!misspelled_.empty());
}

// Tests the word itself because Return and a double-click arrive here whether or not the Change
// button is enabled.
void SpellingPanel::change() {
  if (misspelled_.empty()) return;
  if (auto c = coordinator_.lock()) c->correctSelectedMisspelling(misspelled_, correction_->text().toStdU16String());
  findNext();
}

// The check comes first, since the refresh reads whatever selection it leaves.
void SpellingPanel::findNext() {
  if (auto c = coordinator_.lock()) c->checkSpelling();
  showSelectedWord();
}

// Accepts the word before searching on. The false flag means this session only; learn passes true.
void SpellingPanel::ignore() {
  if (misspelled_.empty()) return;
  if (auto c = coordinator_.lock()) c->acceptSpelling(misspelled_, false);
  findNext();
}

void SpellingPanel::learn() {
  if (misspelled_.empty()) return;
  if (auto c = coordinator_.lock()) c->acceptSpelling(misspelled_, true);
  findNext();
}

}  // namespace wrenloft
