// The General page: appearance, window transparency, the editor's font and size, the text
// column's width and margins, and spelling.

#include <algorithm>
#include <functional>

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/settings_captions.h"
#include "app/settings_section.h"
#include "app/settings_view.h"
#include "platform/ui/kit/controls.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Binding;
using platform::StepGrid;

QString qtext(const std::u16string& text) { return QString::fromStdU16String(text); }

// A caption whose text (and whether it shows) follows the store.
QLabel* followingCaption(SettingsContext& context, std::function<std::u16string()> text,
                         std::function<bool()> shown = {}) {
  QLabel* caption = settingsCaption({});
  // The closure outlives this call, so it holds its own copies of `text` and `shown`. The label
  // starts empty and gets its words from the closure.
  context.bridge.track(caption, [caption, text, shown] {
    caption->setText(qtext(text()));
    // Without a `shown` function the label's visibility is left alone.
    if (shown) caption->setVisible(shown());
  });
  return caption;
}

// `title`: what a reader hears it called (the caption under it says its value to the eye).
platform::StepSlider* slider(SettingsContext& context, StepGrid grid, StoreProperty<double>& property,
                             const char* name, const char* title) {
  // Created without a parent; the section it is added to becomes its owner.
  auto* control = new platform::StepSlider(grid);
  control->setObjectName(name);
  control->setAccessibleName(QString::fromUtf8(title));
  platform::bindGridValue(context.bridge, control, Binding<double>::to(property));
  return control;
}

platform::Toggle* toggle(SettingsContext& context, const char* title, StoreProperty<bool>& property) {
  auto* control = new platform::Toggle(title);
  platform::bindToggle(context.bridge, control, Binding<bool>::to(property));
  return control;
}

// The font menu: the five presets, the current custom choice below them, then "Choose Custom Font…".
platform::MenuPicker* fontMenu(SettingsContext& context) {
  WrenloftStore& store = context.store;
  auto* menu = new platform::MenuPicker;
  menu->setObjectName("fontMenu");
  menu->setAccessibleName("Font");
  QMenu* popup = menu->pickerMenu();
  popup->addSeparator();
  // The separator and this action are added once, outside the tracked refresh, so that a refresh
  // has only the font choices to replace.
  QAction* custom = popup->addAction(QString::fromUtf8("Choose Custom Font\u2026"));
  // The context is a local of SettingsView::makePage and is gone by the time anything is clicked.
  // Closures therefore capture the store and the picker themselves, never `context`.
  NativeEditorFontPicker* picker = &context.fontPicker;
  QObject::connect(custom, &QAction::triggered, menu, [picker, &store] { picker->present(store); });
  // Both the refresh and the activation handler build their list here, so an index means the same
  // entry to both. With the five presets at 0 to 4, a current custom choice sits at 5.
  auto choices = [&store] {
    std::vector<EditorFontChoice> list = EditorFontChoice::allCases();
    const EditorFontChoice& current = store.editorFontChoice.get();
    if (current.kind() == EditorFontChoice::Kind::custom) list.push_back(current);
    return list;
  };
  context.bridge.track(menu, [menu, &store, choices] {
    const std::vector<EditorFontChoice> list = choices();
    std::vector<QString> titles;
    for (const EditorFontChoice& choice : list) titles.push_back(qtext(fontChoiceDisplayName(choice)));
    // Blocked signals are dropped, not queued. Rewriting the items and the index therefore cannot
    // come back through `activated` as if the user had picked a font.
    const QSignalBlocker quiet(menu);
    menu->setItems(titles);
    // The selection is found by value, not by a remembered index, since the list grows or shrinks
    // by one as a custom choice comes and goes.
    const auto selected = std::find(list.begin(), list.end(), store.editorFontChoice.get());
    menu->setSelectedIndex(int(selected - list.begin()));
  });
  QObject::connect(menu, &platform::MenuPicker::activated, menu, [&store, choices](int index) {
    // The list is built afresh, as the store may have changed since the menu was filled. An index
    // past its end is ignored: 5 does nothing once the custom entry has gone.
    const std::vector<EditorFontChoice> list = choices();
    if (index >= 0 && index < int(list.size())) store.editorFontChoice.set(list[size_t(index)]);
  });
  return menu;
}

}  // namespace

// Builds the sections from top to bottom and returns the page without a parent.
// SettingsView::makePage puts it into a padded layout, so deleting that padded page also deletes
// the controls and captions made here.
QWidget* makeGeneralSettingsPage(SettingsContext& context) {
  WrenloftStore& store = context.store;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  auto* appearance = new platform::SegmentedPicker;
  appearance->setObjectName("appearance");
  appearance->setLabel("Appearance");
  appearance->setSegments({"System", "Light", "Dark"});
  // The segment index and the AppAppearanceMode value are cast straight into each other. The
  // segment titles must therefore stay in the enum's numeric order, with "System" at 0, "Light" at
  // 1 and "Dark" at 2.
  platform::bindSelection(context.bridge, appearance,
                          {[&store] { return int(store.appearanceMode.get()); },
                           [&store](int index) { store.appearanceMode.set(AppAppearanceMode(index)); }});
  column->addWidget(appearance);

  auto* window = new SettingsSection("Window");
  window->add(toggle(context, "Window Transparency", store.usesWindowTransparency));
  // The grid gives the lowest value, the highest and the step: from 0.72 to 1 by 0.02 makes 14
  // steps, or 15 positions.
  platform::StepSlider* opacity = slider(context, {0.72, 1, 0.02}, store.windowOpacity, "windowOpacity", "Opacity");
  // The enabled state is tracked on a child object of the slider, apart from the value binding
  // made on the slider itself. The child is deleted along with the slider.
  context.bridge.track(new QObject(opacity), [opacity, &store] {
    opacity->setEnabled(store.usesWindowTransparency.get());
  });
  window->add(opacity);
  window->add(followingCaption(context, [&store] { return opacityCaption(store.windowOpacity.get()); }));
  // The words are constant and just the visibility follows the store: at 0.86 with transparency on
  // the caption is hidden, and at 1, or with transparency off, it shows.
  window->add(followingCaption(
      context, [] { return std::u16string(u"100% uses the fastest solid window path."); },
      [&store] { return showsSolidWindowCaption(store.usesWindowTransparency.get(), store.windowOpacity.get()); }));
  window->add(settingsCaption("Fullscreen and Zen Mode always use solid mode for performance."));
  column->addWidget(window);

  auto* text = new SettingsSection("Editor Text");
  text->addRow({settingsLabel("Font", 13), fontMenu(context)});
  // Follows the same lookup as the font menu's title, so the warning appears exactly when the menu
  // has fallen back to the stored name.
  text->add(followingCaption(
      context,
      [] { return std::u16string(u"This font isn\u2019t installed. Using System Font until you choose another font."); },
      [&store] { return isMissingCustomFont(store.editorFontChoice.get()); }));
  text->add(slider(context, {12, 72, 1}, store.editorFontSize, "editorFontSize", "Editor Text Size"));
  text->add(followingCaption(context, [&store] { return fontSizeCaption(store.editorFontSize.get()); }));
  column->addWidget(text);

  auto* width = new SettingsSection("Line Width");
  width->add(toggle(context, "Use full window width", store.editorUsesFullWidth));
  platform::StepSlider* lineWidth = slider(context, {360, 1800, 20}, store.editorLineWidth, "editorLineWidth", "Line Width");
  // Full width disables the slider but leaves the stored line width untouched, so switching full
  // width off brings the earlier width back. Meanwhile the caption reads "Full window width"
  // instead of a number that has no effect.
  context.bridge.track(new QObject(lineWidth), [lineWidth, &store] {
    lineWidth->setEnabled(!store.editorUsesFullWidth.get());
  });
  width->add(lineWidth);
  width->add(followingCaption(
      context, [&store] { return lineWidthCaption(store.editorUsesFullWidth.get(), store.editorLineWidth.get()); }));
  column->addWidget(width);

  auto* margins = new SettingsSection("Margins");
  // Both margins run from 0 to 160 in steps of 4 but are stored separately, so moving one leaves
  // the other as it is.
  margins->add(slider(context, {0, 160, 4}, store.editorHorizontalPadding, "editorHorizontalPadding", "Horizontal Margin"));
  margins->add(followingCaption(context,
                                [&store] { return horizontalMarginCaption(store.editorHorizontalPadding.get()); }));
  margins->add(slider(context, {0, 160, 4}, store.editorVerticalPadding, "editorVerticalPadding", "Vertical Margin"));
  margins->add(
      followingCaption(context, [&store] { return verticalMarginCaption(store.editorVerticalPadding.get()); }));
  column->addWidget(margins);

  auto* spelling = new SettingsSection("Spelling and Grammar");
  // The three switches are bound independently; turning one off here neither changes nor disables
  // the others.
  spelling->add(toggle(context, "Check spelling while typing", store.isSpellCheckingEnabled));
  spelling->add(toggle(context, "Check grammar with spelling", store.isGrammarCheckingEnabled));
  spelling->add(toggle(context, "Correct spelling automatically", store.isAutomaticSpellingCorrectionEnabled));
  column->addWidget(spelling);

  auto* saving = new SettingsSection("Saving");
  saving->add(settingsCaption("Wrenloft projects autosave after edits. Before Wrenloft overwrites a saved project, "
                              "it keeps a small local saved copy for recovery."));
  column->addWidget(saving);
  return page;
}

}  // namespace wrenloft
