#include "frontend/settings_dialog/dialog_display.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>
#endif

namespace {
#ifdef GDK_WINDOWING_X11
int OnLostDisplay(Display*) {
    // Only what is safe with the connection gone: one write, then out.
    static const char kMessage[] = "vandrel: lost the connection to the display; the settings dialog closed\n";
    if (write(STDERR_FILENO, kMessage, sizeof kMessage - 1) < 0) {
        // Nobody can be told then.
    }
    _exit(1);
}
#endif
}  // namespace

void TellWhenTheDisplayIsLost() {
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) XSetIOErrorHandler(OnLostDisplay);
#endif
}
