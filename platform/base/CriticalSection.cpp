#include "platform/base/CriticalSection.h"
