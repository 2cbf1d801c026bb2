#include "shell/config_dialog.h"

#include <cstdio>

#include "shell/settings.h"
#include "shell/settings_store.h"

namespace {
using K = DialogItemKind;

const DialogItem kConfigItems[] = {
    {K::Picture, 0, "157", 7, 5, 269, 95, 400, 150, true},
    {K::Label, 0, kSettingTable[kSettingPeople].dialogLabel, 17, 107, 62, 8, 0, 0, false},
    {K::ScrollBar, kIdPeopleBar, "", 80, 107, 148, 10, 0, 0, false},
    {K::ReadOnlyBox, kIdPeopleBox, "", 236, 105, 25, 12, 0, 0, false},
    {K::Label, 0, kSettingTable[kSettingArmageddonTime].dialogLabel, 17, 122, 62, 8, 0, 0, false},
    {K::ScrollBar, kIdArmageddonBar, "", 80, 121, 148, 10, 0, 0, false},
    {K::ReadOnlyBox, kIdArmageddonBox, "", 236, 120, 25, 12, 0, 0, false},
    {K::Label, 0, kSettingTable[kSettingDarken].dialogLabel, 16, 136, 62, 8, 0, 0, false},
    {K::ScrollBar, kIdDarkenBar, "", 80, 136, 148, 10, 0, 0, false},
    {K::ReadOnlyBox, kIdDarkenBox, "", 236, 135, 25, 12, 0, 0, false},
    {K::Label, 0, kSettingTable[kSettingFootprints].dialogLabel, 16, 150, 62, 8, 0, 0, false},
    {K::ScrollBar, kIdFootprintBar, "", 80, 150, 148, 10, 0, 0, false},
    {K::ReadOnlyBox, kIdFootprintBox, "", 236, 150, 25, 12, 0, 0, false},
    {K::CheckBox, kIdSoundCheck, kSettingTable[kSettingSound].dialogLabel, 15, 162, 60, 10, 0, 0, false},
    {K::CheckBox, kIdPictureCheck, kSettingTable[kSettingDarkenToPicture].dialogLabel, 91, 161, 70, 10, 0, 0, false},
    {K::CheckBox, kIdBlackenCheck, kSettingTable[kSettingBlacken].dialogLabel, 169, 161, 67, 10, 0, 0, false},
    {K::Picture, 0, "146", 5, 175, 39, 57, 54, 89, false},
    // Six lines, 8 units apart; the last stays short of the OK button beside it.
    {K::NoticeLine, 0, "", 47, 175, 229, 8, 0, 0, false},
    {K::NoticeLine, 0, "", 47, 183, 229, 8, 1, 0, false},
    {K::NoticeLine, 0, "", 47, 191, 229, 8, 2, 0, false},
    {K::NoticeLine, 0, "", 47, 199, 229, 8, 3, 0, false},
    {K::NoticeLine, 0, "", 47, 207, 229, 8, 4, 0, false},
    {K::NoticeLine, 0, "", 47, 215, 64, 8, 5, 0, false},
    {K::DefaultButton, kIdOkButton, "&OK", 114, 218, 50, 14, 0, 0, false},
    {K::Button, kIdHelpButton, "&Help", 169, 218, 50, 14, 0, 0, false},
    {K::Button, kIdCancelButton, "&Cancel", 224, 218, 50, 14, 0, 0, false},
};

// Labels at x 10, their explanations at x 75, one line per 10 units (the first
// explanation's second line sits at 114).
#define HELP_LABEL(y, text) \
    { K::Label, 0, text, 10, y, 65, 8, 0, 0, false }
// A label ends at 10 + 65 = 75, exactly where its explanation begins, and the explanation ends at
// 282, inside the window's 287 units.
#define HELP_LINE(y, text) \
    { K::Label, 0, text, 75, y, 207, 8, 0, 0, false }
// The closing button is the one item with an id, and it must be IDOK because CHelpDialog::Command
// reacts to nothing else. The configuration dialog's OK button uses kIdOkButton instead.
const DialogItem kHelpItems[] = {
    {K::Picture, 0, "157", 7, 5, 269, 95, 400, 150, true},
    HELP_LABEL(105, " Number of people "),
    HELP_LINE(105, "The amount of people simulated in the screen saver. If your"),
    HELP_LINE(114, "machine is having difficulty in keeping up, lower this number."),
    HELP_LABEL(128, " Armageddon time "),
    HELP_LINE(128, "The time that passes till one of the Shamen cast's the"),
    HELP_LINE(138, " Armageddon spell, causing everybody to line up and fight to"),
    HELP_LINE(148, "the death in the middle of your desktop."),
    HELP_LABEL(162, " Screen darkening "),
    HELP_LINE(162, "The amount that the screen darkens by each frame. More"),
    HELP_LINE(172, "equals a dark screen more quickly."),
    HELP_LABEL(186, " Footprint darkness "),
    HELP_LINE(186, "The darkness of each person's footprints. The higher the value"),
    HELP_LINE(196, "the darker the footprint. A value of zero means no footprints."),
    HELP_LABEL(210, " Sound effects "),
    HELP_LINE(210, "Tick this to turn sound on and untick it to turn sound off."),
    HELP_LABEL(224, " Darken to picture "),
    HELP_LINE(224, "Tick this to make the screen saver darken to a tiled"),
    HELP_LINE(234, "background and untick it to make it darken to a black screen."),
    HELP_LABEL(248, " Blacken Screen "),
    HELP_LINE(248, "Tick this to make the screen saver start of with a black screen"),
    HELP_LINE(258, "and untick it to make it start off with your desktop."),
    {K::DefaultButton, IDOK, "OK", 120, 271, 50, 14, 0, 0, false},
};
#undef HELP_LABEL
#undef HELP_LINE
}  // namespace

// The item count is computed from the array, so a row can be added without changing a number here.
// The template keeps only a pointer to the rows, which live as long as the program.
const DialogTemplate kConfigDialogTemplate{
    "Vandrel Screensaver", 281, 239, 8, kConfigItems, static_cast<int>(sizeof(kConfigItems) / sizeof(kConfigItems[0]))};
const DialogTemplate kHelpDialogTemplate{
    "Vandrel Screensaver Help", 287, 290, 8, kHelpItems, static_cast<int>(sizeof(kHelpItems) / sizeof(kHelpItems[0]))};

// Splits seconds into minutes and a remainder, choosing a format with an extra zero when the
// remainder has one digit: 125 gives 2 and 5, shown as "2:05", and 600 gives "10:00". Minutes are
// not folded into hours.
std::string FormatTimeText(int seconds) {
    // Below zero the remainder would be negative and print as "0:0-5".
    if (seconds <= 0) return "0:00";
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, rest < 10 ? "%i:0%i" : "%i:%i", minutes, rest);
    return text;
}

namespace {
// A bar over one setting's range, its thumb at the range's start until the record is shown.
DialogScrollBar SettingBar(int id, int boxId, int setting, bool timeText) {
    const SettingRow& row = kSettingTable[setting];
    return {id, boxId, row.minimum, row.maximum, row.minimum, timeText, row.member};
}
}  // namespace

CConfigDialog::CConfigDialog(ConfigDialogHost* host_)
    : host(host_),
      bars{SettingBar(kIdPeopleBar, kIdPeopleBox, kSettingPeople, false),
           SettingBar(kIdArmageddonBar, kIdArmageddonBox, kSettingArmageddonTime, true),
           SettingBar(kIdDarkenBar, kIdDarkenBox, kSettingDarken, false),
           SettingBar(kIdFootprintBar, kIdFootprintBox, kSettingFootprints, false)},
      soundChecked(false), pictureChecked(false), blackenChecked(false) {}

int CConfigDialog::ClampToBar(const DialogScrollBar& bar, int p) {
    if (p < bar.minPos) return bar.minPos;
    if (p > bar.maxPos) return bar.maxPos;
    return p;
}

// Takes the value as given, without clamping, so a stored value outside the bar's range can be
// shown. The index must be 0 to kBarCount - 1.
void CConfigDialog::ShowValue(int i, int32_t value) {
    if (bars[i].timeText) {
        boxTexts[i] = FormatTimeText(value);
    } else {
        // The longest 32-bit value, -2147483648, needs 11 characters and the terminator, so 16 are
        // enough.
        char text[16];
        std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
        boxTexts[i] = text;
    }
}

bool CConfigDialog::InitDialog() {
    LoadSettings(&record);
    for (int i = 0; i < kBarCount; ++i) {
        // The thumb cannot leave the bar's range, but the box shows the stored value
        // as it is, and OK saves it unchanged unless the bar is moved.
        const int32_t value = record.*bars[i].field;
        bars[i].pos = ClampToBar(bars[i], value);
        ShowValue(i, value);
    }
    // Any non-zero stored value counts as ticked; OK later writes it back as exactly 1.
    soundChecked = record.soundEffects != 0;
    blackenChecked = record.blackenScreen != 0;
    pictureChecked = record.showPlinth != 0;
    return true;
}

// The result points into bars itself, so HScroll can change the bar through it and work out its
// index by subtraction.
DialogScrollBar* CConfigDialog::FindBar(int barId) {
    for (DialogScrollBar& bar : bars)
        if (bar.id == barId) return &bar;
    return nullptr;
}

// The search changes nothing and the result is const again, so casting const away here only avoids
// a second copy of the loop.
const DialogScrollBar* CConfigDialog::Bar(int barId) const { return const_cast<CConfigDialog*>(this)->FindBar(barId); }

std::string CConfigDialog::BoxText(int boxId) const {
    for (int i = 0; i < kBarCount; ++i)
        if (bars[i].boxId == boxId) return boxTexts[i];
    return "";
}

// Works from the thumb's position, not from the record. With 500 people stored, the thumb sits at
// 200 and the box shows 500; one step right gives 201, clamped to 200, and the record and box then
// become 200 as well.
bool CConfigDialog::HScroll(int barId, int code, int thumbPos) {
    DialogScrollBar* bar = FindBar(barId);
    if (!bar) return false;  // only the four bars send scroll messages
    int p = bar->pos;
    switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= 10; break;
    case SB_PAGERIGHT: p += 10; break;
    case SB_THUMBPOSITION: p = thumbPos; break;
    case SB_THUMBTRACK:
    case SB_ENDSCROLL: return true;  // a dragged thumb counts only when it is released
    default: break;                  // SB_LEFT, SB_RIGHT: unchanged
    }
    // Clamping comes before the three writes, so record, box and thumb all get the same value
    // within the range. A page right from 195 people gives 205 and ends at 200; a thumbPos beyond
    // the range is cut the same way.
    p = ClampToBar(*bar, p);
    record.*bar->field = p;
    // The distance from the start of bars is the index that ShowValue needs.
    ShowValue(static_cast<int>(bar - bars), p);
    bar->pos = p;
    return false;
}

void CConfigDialog::SetChecked(int id, bool checked) {
    if (id == kIdSoundCheck) soundChecked = checked;
    if (id == kIdPictureCheck) pictureChecked = checked;
    if (id == kIdBlackenCheck) blackenChecked = checked;
}

bool CConfigDialog::IsChecked(int id) const {
    if (id == kIdSoundCheck) return soundChecked;
    if (id == kIdPictureCheck) return pictureChecked;
    if (id == kIdBlackenCheck) return blackenChecked;
    return false;
}

bool CConfigDialog::SaveOrSayWhy() {
    std::string reason;
    if (!SaveSettings(&record, &reason)) {
        saveFailed = true;
        host->ShowSaveFailure(SaveFailureMessage(SettingsFilePath(), reason));
        return true;
    }
    saved = true;
    host->EndDialog(true);
    return true;
}

std::string SaveFailureMessage(const std::string& path, const std::string& reason) {
    return "The settings could not be saved to " + path + ":\n" + reason +
           ".\n\nThe dialog stays open, so nothing you set is lost; Cancel closes it without saving.";
}

bool CConfigDialog::Command(int id) {
    switch (id) {
    case kIdCancelButton:
        host->EndDialog(false);  // the record's changes are dropped
        return true;
    case kIdOkButton:
        record.soundEffects = soundChecked ? 1 : 0;
        record.blackenScreen = blackenChecked ? 1 : 0;
        record.showPlinth = pictureChecked ? 1 : 0;
        return SaveOrSayWhy();
    case kIdHelpButton: host->ShowHelpWindow(); return false;
    default: return false;  // IDCANCEL from Escape or the close box among them: ignored
    }
}

// Once set, closed is never cleared, so a reopened help window needs a new object.
bool CHelpDialog::Command(int id) {
    if (id == IDOK) closed = true;
    return false;
}
