// The exclusion list ("限号"): one list for "排3" and one for "3D", exactly one of them shown.
#include "console/console.h"

namespace tkw::console {

void Option2_Click(Console& form, int Index) {
  form.Option2.select(Index);
  for (TextBox& list : form.Text9)
    list.visible = false;
  form.Text9[static_cast<std::size_t>(Index)].visible = true;
}

}  // namespace tkw::console
