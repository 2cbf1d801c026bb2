// How the saver is shown, as far as every host's shared rules care: it decides which
// input closes the saver, where the start picture comes from and how a stop ends.
#pragma once

enum class SaverMode {
    Window,      // an ordinary window: its close box, Escape or q close it
    FullScreen,  // the saver proper: any key, any button or a real pointer move closes it
    Embedded,    // drawn into someone else's window (a daemon's, a locker's, a preview): never closes on input
};
