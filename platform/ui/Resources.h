#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/Bitmap.h"

// The program's resources, compiled in from res/: bitmaps (res/bitmaps/<id>.png),
// icons (res/icons/<id>.png) and the string table (res/strings/strings.txt,
// lines "<id> <text>" with \n, \t and \\ escapes; '#' starts a comment line).

// A new bitmap the caller owns, or null when there is no such resource.
HBITMAP LoadBitmapResource(UINT id);
// A new icon the caller owns (DestroyIcon), or null.
HICON LoadIconResource(UINT id);
// The string of the table; false (and an empty text) when there is none.
bool AfxLoadString(UINT id, CString& text);
CString LoadStringResource(UINT id);
