#pragma once

#include "TDevice.h"

// How the drawer shows itself: over the content from the window's left edge with a shade
// (navigation pane), always open beside the content (docked panel), or sliding in from the
// edge with the master button still usable (sliding drawer).
enum class TDrawerPresentation { NavigationPane, DockedPanel, SlidingDrawer };

TDrawerPresentation ChooseDrawerPresentation(const TDevice& device);
