#include "platform/base/Prompt.h"
