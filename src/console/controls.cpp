/*
 * Implements the list and option controls. A ComboBox keeps its items and a selected index, where
 * -1 means no selection and reads as empty text. Choosing an index checks its range and fires
 * on_click only when the selection really changes. OptionButtons rejects an index that has no
 * caption.
 */
#include "console/controls.h"

#include "platform/error.h"

namespace tkw::console {

void ComboBox::clear() {
  items_.clear();
  list_index_ = -1;
}

void ComboBox::set_list_index(int index) {
  if (index < -1 || index >= list_count()) {
    throw Error(ErrorKind::out_of_range, "no item " + std::to_string(index) + " in a list of " +
                                             std::to_string(list_count()));
  }
  // Choosing the item that is already selected does nothing, so the click handler runs once per
  // real change.
  if (index == list_index_) return;
  list_index_ = index;
  if (on_click) on_click();
}

std::string ComboBox::text() const {
  return list_index_ < 0 ? std::string() : items_[static_cast<std::size_t>(list_index_)];
}

void OptionButtons::select(int index) {
  if (index < 0 || index >= static_cast<int>(captions_.size())) {
    throw Error(ErrorKind::out_of_range, "no option button " + std::to_string(index));
  }
  selected_ = index;
}

}  // namespace tkw::console
