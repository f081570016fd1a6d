#include "platform/base/Folders.h"
