// The configuration dialog's logic (shell/config_dialog.h) seen from the Win32 dialog
// procedures, through plain types: the shell names its control ids and scroll codes
// IDOK, SB_LINELEFT and so on, which windows.h defines as macros.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/config_dialog_host.h"

// One scroll bar as the dialog shows it.
struct DialogBarView {
    int id;              // the bar's control id
    int boxId;           // the read-only box beside it
    int minPos, maxPos;  // its range
    int pos;             // the thumb's position
    std::string text;    // what the box shows
};

class ConfigDialogBridge {
public:
    explicit ConfigDialogBridge(ConfigDialogHost* window);
    ~ConfigDialogBridge();

    // The dialog procedure's messages; each returns what the procedure returns.
    bool InitDialog();
    bool HScroll(int barId, int code, int thumbPos);
    bool Command(int id);
    void SetChecked(int id, bool checked);

    std::vector<DialogBarView> Bars() const;  // people, Armageddon time, darkening, footprints
    std::vector<int> CheckIds() const;        // the three check boxes
    bool IsChecked(int id) const;
    std::vector<int> ScrollBarIds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;  // the shell's dialog
};

// The help window's OK button (the only command that closes it).
bool HelpWindowCloses(int id);
