// The settings dialog's display connection. Apart from the dialog's source because the
// X11 headers' names (None, Status...) clash with ordinary ones there.
#pragma once

// GDK ends the program with status 1 and no word when the X server goes away; after
// this the user is told why first. Call once the display is open.
void TellWhenTheDisplayIsLost();
