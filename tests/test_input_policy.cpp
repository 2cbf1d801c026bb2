// The input policy on its own, as every host (the Windows and Wayland ones too) feeds it.
#include <gtest/gtest.h>

#include "frontend/core/input_policy.h"

TEST(InputPolicy, ThePointerMayDriftSixPixelsFromItsStart) {
    InputPolicy policy(SaverMode::FullScreen);
    policy.SetPointerOrigin(200, 300);
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    for (const auto& [x, y] : {std::pair{200, 300}, {206, 300}, {194, 306}, {200, 294}, {206, 306}}) {
        move.x = x;
        move.y = y;
        EXPECT_FALSE(policy.Closes(move)) << x << "," << y;
    }
    move.x = 193;
    move.y = 300;
    EXPECT_TRUE(policy.Closes(move));
    EXPECT_EQ(InputPolicy::kPointerTolerance, 6);
}

TEST(InputPolicy, AnEmbeddedSaverNeverClosesOnInput) {
    InputPolicy policy(SaverMode::Embedded);
    for (const InputEvent::Kind kind :
         {InputEvent::Kind::KeyDown, InputEvent::Kind::ButtonDown, InputEvent::Kind::PointerMove,
          InputEvent::Kind::CloseAsked}) {
        InputEvent e;
        e.kind = kind;
        e.key = InputEvent::Key::Escape;
        e.x = 5000;
        EXPECT_FALSE(policy.Closes(e)) << static_cast<int>(kind);
    }
}
