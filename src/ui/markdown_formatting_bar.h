#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QMenu;

namespace wrenloft {

class BarDivider;
class StyledButton;
class WrenloftStore;

// The leading part of the bottom bar: the paragraph-style and list menus and a row of buttons
// that hand the editor a Markdown command (or the marker command) for the selection. It edits no
// text itself and shows no state. The compact form trades the menus' titles and three text
// buttons for their symbols, and "Marker" for "%%"; help texts stay the same.
class MarkdownFormattingBar final : public QWidget {
 public:
  // One control as the writer sees it in the current form.
  struct Control {
    std::string help;
    StyledButton* button = nullptr;
  };

  explicit MarkdownFormattingBar(WrenloftStore& store, QWidget* parent = nullptr);

  void setCompact(bool compact);
  bool isCompact() const { return compact_; }
  // The width the compact or the full form takes, whichever shows now.
  int widthFor(bool compact) const;
  void setDarkAppearance(bool dark);

  // The visible controls, leading first (the divider is no control).
  std::vector<Control> visibleControls() const;
  QMenu* paragraphMenu() const { return paragraphMenu_; }
  QMenu* listMenu() const { return listMenu_; }

 private:
  struct Entry {
    StyledButton* full = nullptr;
    StyledButton* compact = nullptr;  // none: the full one shows in both forms
    std::string help;
  };
  StyledButton* addMenu(const char* title, const char* symbol, QMenu* menu);
  void updateForm();

  WrenloftStore& store_;
  std::vector<Entry> entries_;
  QMenu* paragraphMenu_ = nullptr;
  QMenu* listMenu_ = nullptr;
  BarDivider* divider_ = nullptr;
  bool compact_ = false;
  bool dark_ = false;
};

}  // namespace wrenloft
