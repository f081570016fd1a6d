#pragma once

#include "platform/base/String.h"

class CMeasurementNode;

// The names from the root node down to the node, joined by backslashes; the node's own name for a root. A
// path of names for people to read, not a file path.
[[nodiscard]] CString GetNodePath(const CMeasurementNode* node);
