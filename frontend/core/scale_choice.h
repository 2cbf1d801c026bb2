// How many window pixels show one scene pixel. The scene runs at the window's size
// divided by this whole factor, so people keep their size on dense screens and the
// settings dialog's preview becomes a true miniature.
#pragma once

// What the choice depends on, gathered by the front end.
struct ScaleQuestion {
    int requested = 0;     // --scale N; 0 = automatic
    bool preview = false;  // drawing into a window named by --window-id (a settings preview)
    int windowWidth = 0;   // the saver window's size
    int windowHeight = 0;
    int screenWidth = 0;  // the monitor the window shows on (a daemon's window: the window itself)
    int screenHeight = 0;
    const char* gdkScale = nullptr;  // the GDK_SCALE environment variable, when set
    double xftDpi = 0;               // the X resource Xft.dpi; 0 when not set
    double monitorDpi = 0;           // that monitor's density from its physical size (RandR); 0 unknown
};

// Largest factor anyone may ask for.
constexpr int kMaxScale = 8;

// The factor for the window. A preview runs at most 320 scene pixels wide (so the
// preview's own rules apply); otherwise the requested factor, or the desktop's own
// (GDK_SCALE, else Xft.dpi / 96, else the larger of the monitor's density / 96 and 2 on
// monitors of at least 3200 x 1800), lowered
// where the scene would be smaller than 320 x 200 while the window is not.
int ChooseScale(const ScaleQuestion& q);

// The scene's size for a window at a factor: rounded down, at least 1 x 1.
int LogicalLength(int windowLength, int scale);
