#include "platform/ui/Wnd.h"
