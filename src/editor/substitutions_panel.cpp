/*
 * Builds a modeless tool window whose check boxes mirror the text checking switches of the
 * editor's surface. A click travels through the coordinator's performTextAction, while refresh
 * copies the surface's values back into the boxes. boxes_ is filled in the order of kSwitches, and
 * the other methods rely on equal indexes meaning the same switch.
 */
#include "editor/substitutions_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/editor_coordinator.h"
#include "editor/text_actions.h"

namespace wrenloft {

SubstitutionsPanel::SubstitutionsPanel(std::weak_ptr<WrenloftTextEditor::Coordinator> coordinator, QWidget* parent)
    : QDialog(parent, Qt::Tool), coordinator_(std::move(coordinator)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  for (const Switch& s : kSwitches) {
    auto* box = new QCheckBox(QString::fromUtf8(s.title), this);
    layout->addWidget(box);
    boxes_.push_back(box);
    const EditorTextCommand::Kind toggle = s.toggle;
    connect(box, &QCheckBox::toggled, this, [this, toggle](bool on) {
      auto c = coordinator_.lock();
      EditorTextSurface* surface = c ? c->surface() : nullptr;
      if (!surface) return;
      TextCheckingSwitches switches = surface->textCheckingSwitches();
      // The view may have changed its switch since the box last looked.
      if (*editor::textCheckingSwitch(switches, toggle) != on) c->performTextAction(toggle);
    });
  }
}

void SubstitutionsPanel::present() {
  refresh();
  show();
  raise();
  activateWindow();
}

void SubstitutionsPanel::refresh() {
  auto c = coordinator_.lock();
  EditorTextSurface* surface = c ? c->surface() : nullptr;
  TextCheckingSwitches switches = surface ? surface->textCheckingSwitches() : TextCheckingSwitches{};
  for (size_t i = 0; i < boxes_.size(); ++i) {
    // Without the blocker, setChecked would emit toggled and run the click handler during a
    // refresh.
    const QSignalBlocker quiet(boxes_[i]);
    // A new kSwitches entry needs a case in textCheckingSwitch, because its pointer is
    // dereferenced unchecked here and in the click handler.
    boxes_[i]->setChecked(*editor::textCheckingSwitch(switches, kSwitches[i].toggle));
    boxes_[i]->setEnabled(surface != nullptr);
  }
}

QCheckBox* SubstitutionsPanel::checkBox(EditorTextCommand::Kind toggle) const {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (kSwitches[i].toggle == toggle) return boxes_[i];
  }
  return nullptr;
}

void SubstitutionsPanel::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // This event arrives on losing activation too, so only the gaining side refreshes.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refresh();
}

}  // namespace wrenloft
