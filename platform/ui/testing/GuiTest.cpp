#include "platform/ui/testing/GuiTest.h"
