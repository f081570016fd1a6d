#include "platform/base/Numbers.h"
