#include "core/lib/serialize/TinyXML2Serializer.h"

#include <gtest/gtest.h>

TEST(TinyXML2Serialize, Placeholder) {}
