#include "platform/base/Image32.h"
