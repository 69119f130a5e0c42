#pragma once

// A drag with the left button over the age box, turned into steps of its value. The drag is
// undecided until the pointer is more than 5 pixels away from where it was pressed; then it
// becomes horizontal (steps of 1) or vertical (steps of 5) for the rest of the drag.
class TAgeDrag {
public:
    enum class TDirection { Undecided, Horizontal, Vertical };

    static constexpr int DeadZone = 5;
    static constexpr int StepDistance = 1;
    static constexpr int HorizontalStep = 1;
    static constexpr int VerticalStep = 5;

    void Press(int x, int y);
    // The change of value this move of the pointer makes: 0, +-1 or +-5. Screen y grows
    // downwards, so moving up adds.
    int Move(int x, int y);
    TDirection Decided() const { return FDirection; }

private:
    int Decide(int x, int y);
    int Follow(int x, int y);

    int FPressX = 0;
    int FPressY = 0;
    int FStepX = 0;
    int FStepY = 0;
    TDirection FDirection = TDirection::Undecided;
};
