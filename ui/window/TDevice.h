#pragma once

// What the drawer's presentation depends on: the kind of device, how its screen is turned
// and the system it runs.
struct TDevice {
    enum class TKind { Desktop, Tablet, Phone, Other };
    enum class TOrientation { Landscape, Portrait };

    TKind Kind = TKind::Desktop;
    TOrientation Orientation = TOrientation::Landscape;
    // A desktop system with the flat navigation pane look: Windows 10 or later, and every
    // desktop system that is not Windows.
    bool PaneSystem = true;
    // A phone whose smallest logical screen size has a side longer than 735.
    bool LargeScreen = false;
};
