#include "platform/base/OleDateTime.h"
