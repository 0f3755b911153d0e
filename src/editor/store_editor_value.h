#pragma once

#include "editor/wrenloft_text_editor.h"

namespace wrenloft {

class WrenloftStore;

// The editor value of a window session's store: its bindings into the store's editor
// properties, the settings and values the editor reads, and the callbacks the store answers.
// Built on every update pass; the store must outlive the editor that holds it. Callbacks whose
// store side does not exist yet are left empty (the editor skips them).
WrenloftTextEditor makeStoreEditorValue(WrenloftStore& store);

}  // namespace wrenloft
