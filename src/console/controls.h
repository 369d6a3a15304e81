// The console's controls as plain models: what each holds, and the event that a change raises.
// Nothing is drawn. Positions and sizes are in twips.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tkw::console {

// A drop-down list without free text. Selecting another position raises the list's click, as
// the user's choice would; emptying the list raises nothing.
class ComboBox {
 public:
  void add_item(std::string item) { items_.push_back(std::move(item)); }
  // No items and no selection.
  void clear();
  const std::vector<std::string>& items() const { return items_; }
  int list_count() const { return static_cast<int>(items_.size()); }
  // -1 while nothing is selected.
  int list_index() const { return list_index_; }
  // -1 or a position of the list; anything else throws Error(out_of_range).
  void set_list_index(int index);
  // The selected item, or empty.
  std::string text() const;

  std::function<void()> on_click;

 private:
  std::vector<std::string> items_;
  int list_index_ = -1;
};

struct CheckBox {
  std::string caption;
  bool value = false;
};

// The option buttons of one frame: exactly one of them is selected.
class OptionButtons {
 public:
  OptionButtons(std::vector<std::string> captions, int selected)
      : captions_(std::move(captions)), selected_(selected) {}
  const std::vector<std::string>& captions() const { return captions_; }
  int selected() const { return selected_; }
  bool value(int index) const { return index == selected_; }
  // Throws Error(out_of_range) for an index that names no button.
  void select(int index);

 private:
  std::vector<std::string> captions_;
  int selected_;
};

struct TextBox {
  std::string text;
  bool visible = true;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct CommandButton {
  std::string caption;
  bool visible = true;
};

struct MenuItem {
  std::string caption;
};

// A menu of the menu bar; an invisible one serves only as a pop-up menu.
struct Menu {
  std::string caption;
  bool visible = true;
  bool popped_up = false;
};

}  // namespace tkw::console
