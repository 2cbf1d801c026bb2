// Which input closes the saver. Every host turns what its window system reports into an
// InputEvent and asks the policy; the policy alone knows the rules of each mode and how
// far the pointer may drift before it counts as the user.
#pragma once

#include "frontend/core/saver_mode.h"

struct InputEvent {
    enum class Kind {
        KeyDown,      // a key went down (repeat says whether it is auto-repeat)
        KeyUp,        // a key came up
        ButtonDown,   // any pointer button went down
        ButtonUp,     // a pointer button came up
        PointerMove,  // the pointer is at (x, y), in the window's or the screen's pixels
        CloseAsked,   // the window's close box, or the window system asking the program to quit
    };
    enum class Key {
        Escape,
        Q,
        Other,
    };

    Kind kind = Kind::KeyDown;  // what happened
    Key key = Key::Other;       // which key, for the key kinds
    bool repeat = false;        // a key-down sent again while the key is held
    int x = 0, y = 0;           // where the pointer is, for PointerMove
};

class InputPolicy {
public:
    // A pointer that drifts this far (in pixels, either way) from where it was at the
    // start is a user, not a nudge of the desk.
    static constexpr int kPointerTolerance = 6;

    explicit InputPolicy(SaverMode mode) : mode(mode) {}

    // Where the pointer was when the saver started. Without it, the first PointerMove
    // seen becomes the origin (a compositor that tells no global position).
    void SetPointerOrigin(int x, int y);

    // True when the event ends the saver in this mode.
    bool Closes(const InputEvent& event);

    SaverMode Mode() const { return mode; }

private:
    SaverMode mode;                  // what the rules follow
    bool haveOrigin = false;         // originX/Y hold the starting position
    int originX = 0, originY = 0;    // where the pointer was at the start
};
