// The print range: entering one of its boxes selects the option button that the box belongs to.
#include "console/console.h"

namespace tkw::console {

void RangeBoxGotFocus::operator()(Console& form) const {
  form.Option1.select(option);
}

}  // namespace tkw::console
