// The configuration dialog and its help window, without a toolkit: the dialogs'
// layouts (positions in dialog units), the dialog's own settings record and scroll
// bars, and what each user action does to them. The GTK front end draws the controls
// and forwards clicks and keys here as command and scroll messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/settings.h"
#include "shell/config_dialog_host.h"

// Control ids. IDOK and IDCANCEL are what a dialog's Enter/OK and Escape/close box send.
enum DialogControlId : int {
    IDOK = 1,
    IDCANCEL = 2,
    kIdCancelButton = 1000,
    kIdOkButton = 1001,
    kIdPeopleBar = 1005,
    kIdArmageddonBar = 1006,
    kIdDarkenBar = 1007,
    kIdFootprintBar = 1008,
    kIdArmageddonBox = 1009,
    kIdDarkenBox = 1010,
    kIdPeopleBox = 1011,
    kIdFootprintBox = 1013,
    kIdSoundCheck = 1016,
    kIdPictureCheck = 1017,
    kIdBlackenCheck = 1019,
    kIdHelpButton = 1020,
};

// Scroll codes of a horizontal scroll bar message: which part of the bar was used.
enum ScrollCode : int {
    SB_LINELEFT = 0,       // left arrow: one step left
    SB_LINERIGHT = 1,      // right arrow: one step right
    SB_PAGELEFT = 2,       // trough left of the thumb: one page left
    SB_PAGERIGHT = 3,      // trough right of the thumb: one page right
    SB_THUMBPOSITION = 4,  // the thumb was released at a position
    SB_THUMBTRACK = 5,     // the thumb is being dragged
    SB_LEFT = 6,           // Home
    SB_RIGHT = 7,          // End
    SB_ENDSCROLL = 8,      // the mouse button or key was released
};

// ---- Layouts ------------------------------------------------------------------------

enum class DialogItemKind {
    Picture,        // a bitmap resource in a sunken frame
    Label,          // one line of static text
    ScrollBar,      // horizontal scroll bar
    ReadOnlyBox,    // read-only text box with a border
    CheckBox,       // automatic check box
    NoticeLine,     // one line of the notice text (its words come from the front end)
    DefaultButton,  // the push button that Enter presses
    Button,         // push button
};

struct DialogItem {
    DialogItemKind kind;  // what control this is
    int id;               // control id; 0 for static items
    const char* text;     // caption ('&' marks the mnemonic), or the bitmap resource name of a picture
    int x, y;             // top-left, dialog units
    int width, height;    // size, dialog units
    int pictureWidth;     // pictures: the bitmap's size in pixels; the line number of a notice line
    int pictureHeight;    // pictures: the bitmap's size in pixels
    bool centred;         // pictures: centred in the frame; otherwise the frame fits the bitmap
};

struct DialogTemplate {
    const char* title;        // window title
    int width, height;        // client size, dialog units
    int fontPoints;           // the dialog font's size; dialog units derive from its metrics
    const DialogItem* items;  // the controls, in tab order
    int itemCount;            // entries in items
};

extern const DialogTemplate kConfigDialogTemplate;  // the configuration dialog
extern const DialogTemplate kHelpDialogTemplate;    // the help window

// ---- Behaviour ----------------------------------------------------------------------

// "m:ss" for a time in seconds; 0 or less shows 0:00.
std::string FormatTimeText(int seconds);

// One of the four scroll bars with the record field it drives and the box that shows it.
struct DialogScrollBar {
    int id;                    // the bar's control id
    int boxId;                 // the read-only box that shows the value
    int minPos, maxPos;        // the bar's range
    int pos;                   // the thumb's position, always inside the range
    bool timeText;             // the box shows minutes:seconds instead of a number
    int32_t Settings::*field;  // the record field the bar drives
};

class CConfigDialog {
public:
    explicit CConfigDialog(ConfigDialogHost* host);

    // The messages of the dialog procedure. Each returns what the procedure returns:
    // true when the message was handled.
    bool InitDialog();                                // loads the record, fills bars, boxes, checks
    bool HScroll(int barId, int code, int thumbPos);  // a scroll bar message; thumbPos for SB_THUMBPOSITION
    bool Command(int id);                             // a button or key (IDOK/IDCANCEL) command

    // The user ticked or unticked an automatic check box.
    void SetChecked(int id, bool checked);

    // What the controls show.
    bool IsChecked(int id) const;
    const DialogScrollBar* Bar(int barId) const;  // null for an unknown id
    std::string BoxText(int boxId) const;         // empty for an unknown id
    const Settings& Record() const { return record; }
    // The program's exit status once the dialog has closed: 1 when saving failed and the
    // dialog was then closed without saving, else 0.
    int ExitStatus() const { return saveFailed && !saved ? 1 : 0; }

    static constexpr int kBarCount = 4;

private:
    DialogScrollBar* FindBar(int barId);
    static int ClampToBar(const DialogScrollBar& bar, int p);
    void ShowValue(int barIndex, int32_t value);  // writes a value's text into the bar's box
    bool SaveOrSayWhy();                          // OK: stores the record and closes, or tells why not

    ConfigDialogHost* host;           // the window the dialog lives in
    Settings record;                  // the dialog's own record, never the saver's
    DialogScrollBar bars[kBarCount];  // people, Armageddon time, darkening, footprints
    std::string boxTexts[kBarCount];  // what each bar's box shows
    bool soundChecked;                // check box "Sound effects"
    bool pictureChecked;              // check box "Darken to Picture"
    bool blackenChecked;              // check box "Blacken Screen"
    bool saved = false;               // OK stored the settings
    bool saveFailed = false;          // OK was pressed and the settings could not be stored
};

// The message box's text when OK could not store the settings in the file at path.
std::string SaveFailureMessage(const std::string& path, const std::string& reason);

// The help window: closes only with its OK button.
class CHelpDialog {
public:
    // Returns what the procedure returns (always false); sets closed on OK.
    bool Command(int id);
    bool Closed() const { return closed; }

private:
    bool closed = false;  // the OK button was pressed: the window is to be destroyed
};
