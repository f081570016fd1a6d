#include "platform/base/String.h"
