#include "ui/Form_Drag_Functions.h"

namespace kestrova {

void subDragForm(gui::Form& form) { form.BeginMoveDrag(); }

}  // namespace kestrova
