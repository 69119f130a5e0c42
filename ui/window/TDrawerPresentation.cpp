/*
 * Picks the drawer's presentation from the device's kind, then from the one or two other fields
 * that matter for that kind.
 */
#include "TDrawerPresentation.h"

TDrawerPresentation ChooseDrawerPresentation(const TDevice& device) {
    using enum TDevice::TKind;
    const bool landscape = device.Orientation == TDevice::TOrientation::Landscape;
    switch (device.Kind) {
    case Desktop:
        return device.PaneSystem ? TDrawerPresentation::NavigationPane
                                 : TDrawerPresentation::DockedPanel;
    case Tablet:
        return landscape ? TDrawerPresentation::DockedPanel : TDrawerPresentation::SlidingDrawer;
    case Phone:
        // The && binds before the ?:, so a large phone held in portrait still gets the sliding
        // drawer.
        return landscape && device.LargeScreen ? TDrawerPresentation::DockedPanel
                                               : TDrawerPresentation::SlidingDrawer;
    case Other:
        break;
    }
    // Reached through Other's break, and by a value outside the enumeration.
    return TDrawerPresentation::SlidingDrawer;
}
