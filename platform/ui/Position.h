#pragma once

// An opaque place in one of the framework's lists (templates, documents, views); null past the end.
struct CPositionTag;
using POSITION = CPositionTag*;
