#include "TAgeDrag.h"

#include <cstdlib>

void TAgeDrag::Press(int x, int y) {
    FPressX = FStepX = x;
    FPressY = FStepY = y;
    FDirection = TDirection::Undecided;
}

int TAgeDrag::Move(int x, int y) {
    if (FDirection == TDirection::Undecided)
        return Decide(x, y);
    return Follow(x, y);
}

// The pointer leaves the dead zone when it is more than 5 pixels away along either axis, so the
// axis that wins is also the one that moved more than 5: the deciding move is always a step.
int TAgeDrag::Decide(int x, int y) {
    const int dx = std::abs(x - FPressX);
    const int dy = std::abs(y - FPressY);
    if (dx <= DeadZone && dy <= DeadZone)
        return 0;
    FDirection = dx > dy ? TDirection::Horizontal : TDirection::Vertical;
    return Follow(x, y);
}

int TAgeDrag::Follow(int x, int y) {
    const bool horizontal = FDirection == TDirection::Horizontal;
    const int moved = horizontal ? x - FStepX : FStepY - y;
    if (std::abs(moved) <= StepDistance)
        return 0;
    FStepX = x;
    FStepY = y;
    const int step = horizontal ? HorizontalStep : VerticalStep;
    return moved > 0 ? step : -step;
}
