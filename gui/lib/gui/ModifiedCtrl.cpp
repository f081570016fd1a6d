/*
 * Defines the virtual destructor through which implementers of the modified query are destroyed.
 */
#include "gui/lib/gui/ModifiedCtrl.h"

namespace lib::gui
{

CModifiedCtrl::~CModifiedCtrl() = default;

} // namespace lib::gui
