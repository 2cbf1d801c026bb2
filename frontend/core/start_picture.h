// The saver's start picture: where it comes from in each mode (the policy every host
// follows), and the picture kept across starts, fitted to each new size.
#pragma once

#include <functional>
#include <string>

#include "frontend/core/black_picture.h"
#include "frontend/core/messages.h"
#include "frontend/core/saver_mode.h"
#include "frontend/core/xscreensaver_prefs.h"
#include "platform/surface.h"

// Where a start picture comes from.
enum class StartPictureSource {
    Backdrop,     // --backdrop IMAGE: wins in every mode
    Desktop,      // the screen's own content, read before the saver's window shows (outside a daemon)
    Screenshot,   // the desktop as the daemon saw it (grabbing allowed by the user)
    RandomImage,  // a picture from the user's image folder, scaled to fill
    Black,        // nothing of the screen: a black start
};

// Under a daemon the user's picture preferences decide: grabbing on, its screenshot;
// off, a random picture when random images and a folder are set, else black.
StartPictureSource ChooseStartPicture(const ImagePreferences& prefs);

// The source for a start. prefs is read only for Embedded, the mode a daemon runs.
StartPictureSource PlanStartPicture(SaverMode mode, bool haveBackdrop, const ImagePreferences& prefs);

// The picture a run starts from, kept for every start (a window that changes size
// starts its scene afresh, from the same picture fitted to the new size).
class StartPicture {
public:
    // Reads a picture file fitted inside w x h (the host's picture reader).
    using Loader = std::function<bool(const std::string& path, int w, int h, Surface* out, std::string* error)>;

    // The picture file given with --backdrop, read afresh at each size; empty = none.
    void SetBackdrop(const std::string& path, Loader loader);
    // The desktop (or screenshot, or random picture) at its own size, taken over.
    void SetDesktop(Surface&& picture);
    bool HaveDesktop() const { return haveDesktop; }

    // Fills screen for a start at width x height: the backdrop fitted inside, the desktop
    // covering (a desktop of another shape fills the window, as a desktop would), or
    // black. Marks it all changed. False with a message when the backdrop cannot be read
    // or there is no memory for the screen.
    bool Paint(int width, int height, Surface* screen, std::string* error) const;

    // After a start at width x height: only that much of the desktop is kept from then on
    // (a later size is fitted from it), and the picture the scene may read as its desktop
    // instead of keeping a copy is returned: the kept desktop when the screen holds
    // exactly it, black pages that cost no memory for a black start, else null.
    const Surface* Settle(int width, int height);

private:
    std::string backdrop;    // --backdrop IMAGE; empty = none
    Loader load;             // reads the backdrop
    bool haveDesktop = false;  // desktop holds a picture
    Surface desktop;         // the desktop at its own size, later at the first scene's size
    BlackPicture black;      // the desktop of a black start, at the scene's size
};
