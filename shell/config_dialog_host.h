// What the configuration dialog asks of the window it lives in: a header of its own,
// free of the dialog's control names, so that a window system's own files (whose
// headers define IDOK and the scroll codes as macros) can implement it.
#pragma once

#include <string>

// What the dialog asks of the window it lives in.
class ConfigDialogHost {
public:
    virtual ~ConfigDialogHost() = default;
    // Closes the dialog; saved tells whether OK (true) or Cancel (false) closed it.
    virtual void EndDialog(bool saved) = 0;
    // Creates and shows one more modeless help window owned by the dialog.
    virtual void ShowHelpWindow() = 0;
    // Tells the user in a message box that OK could not store the settings; the dialog
    // stays open, with everything as the user left it.
    virtual void ShowSaveFailure(const std::string& message) = 0;
};
