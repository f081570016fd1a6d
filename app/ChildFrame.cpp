/*
 * Supplies the runtime class information that lets the framework create the frame dynamically.
 */
#include "app/ChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWndEx)

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;
