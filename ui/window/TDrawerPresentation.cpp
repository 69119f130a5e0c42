#include "TDrawerPresentation.h"

TDrawerPresentation ChooseDrawerPresentation(const TDevice& device) {
    using enum TDevice::TKind;
    const bool landscape = device.orientation == TDevice::TOrientation::Landscape;
    switch (device.kind) {
    case Desktop:
        return device.paneSystem ? TDrawerPresentation::NavigationPane
                                 : TDrawerPresentation::DockedPanel;
    case Tablet:
        return landscape ? TDrawerPresentation::DockedPanel : TDrawerPresentation::SlidingDrawer;
    case Phone:
        return landscape && device.largeScreen ? TDrawerPresentation::DockedPanel
                                               : TDrawerPresentation::SlidingDrawer;
    case Other:
        break;
    }
    return TDrawerPresentation::SlidingDrawer;
}
