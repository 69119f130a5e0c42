/*
 * Plays scripted pointer positions into a TAgeDrag and checks the change of age that comes back
 * for every move, and the axis the drag settles on. Press fixes the starting point and must come
 * first; Move then returns the change, and Decided tells the axis chosen so far. Y grows downwards
 * here, so moving up means a smaller y and gives a positive change.
 */
#include "TAgeDrag.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using TPoint = std::pair<int, int>;

struct TCase {
    const char* Description;
    std::vector<TPoint> Moves; // after a press at (100, 100)
    std::vector<int> Deltas;   // the change each move makes
    TAgeDrag::TDirection Direction;
};

constexpr auto Undecided = TAgeDrag::TDirection::Undecided;
constexpr auto Horizontal = TAgeDrag::TDirection::Horizontal;
constexpr auto Vertical = TAgeDrag::TDirection::Vertical;

TEST(TAgeDragTest, Move_stepsByDirection) {
    // In the row of four moves, 106 decides the axis, gives 1 and becomes the new reference; 107
    // is 1 away from it and gives 0, 108 is 2 away and gives 1, 109 is 1 away from 108 and gives
    // 0.
    const std::vector<TCase> cases = {
        {"inside the dead zone nothing happens",
         {{105, 100}, {95, 105}, {105, 95}},
         {0, 0, 0},
         Undecided},
        {"6 to the right decides horizontal and adds 1", {{106, 100}}, {1}, Horizontal},
        {"6 to the left subtracts 1", {{94, 100}}, {-1}, Horizontal},
        {"6 up decides vertical and adds 5", {{100, 94}}, {5}, Vertical},
        {"6 down subtracts 5", {{100, 106}}, {-5}, Vertical},
        {"diagonal with equal distances is vertical", {{106, 106}}, {-5}, Vertical},
        {"farther sideways is horizontal", {{107, 94}}, {1}, Horizontal},
        {"horizontal then 2 right adds, 1 right does not",
         {{106, 100}, {107, 100}, {108, 100}, {109, 100}},
         {1, 0, 1, 0},
         Horizontal},
        {"horizontal ignores vertical movement",
         {{106, 100}, {106, 50}, {104, 50}},
         {1, 0, -1},
         Horizontal},
        {"one step per move however far", {{106, 100}, {150, 100}}, {1, 1}, Horizontal},
        {"vertical then 2 up adds 5", {{100, 94}, {100, 92}, {100, 95}}, {5, 5, -5}, Vertical},
        {"vertical ignores sideways movement", {{100, 94}, {30, 94}}, {5, 0}, Vertical},
    };
    for (const TCase& c : cases) {
        TAgeDrag drag;
        drag.Press(100, 100);
        std::vector<int> deltas;
        for (const auto& [x, y] : c.Moves)
            deltas.push_back(drag.Move(x, y));
        EXPECT_EQ(deltas, c.Deltas) << c.Description;
        EXPECT_EQ(drag.Decided(), c.Direction) << c.Description;
    }
}

TEST(TAgeDragTest, Press_startsANewUndecidedDrag) {
    TAgeDrag drag;
    drag.Press(0, 0);
    ASSERT_EQ(drag.Move(10, 0), 1);
    drag.Press(50, 50);
    EXPECT_EQ(drag.Decided(), Undecided);
    // Were the first drag's horizontal choice still in force, 2 to the right would give 1.
    EXPECT_EQ(drag.Move(52, 50), 0);
    EXPECT_EQ(drag.Move(50, 40), 5);
}

} // namespace
