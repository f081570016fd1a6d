#include "platform/base/SafeFileWriter.h"
