#include "platform/base/Archive.h"
