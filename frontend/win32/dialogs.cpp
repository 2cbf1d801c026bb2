// The configuration dialog (resource 2003) and its help window (resource 180), from the
// dialog templates of resources/vandrel.rc. The controls show what the dialog's logic
// (ConfigDialogBridge) holds; OK saves to the registry, Cancel saves nothing.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/win32/dialog_bridge.h"
#include "frontend/win32/win32_host.h"

namespace {
constexpr int kConfigDialog = 2003;
constexpr int kHelpDialog = 180;
constexpr int kProgramIcon = 100;

// Posted after a change of monitor scale, once the dialog manager has laid the dialog out anew.
constexpr UINT kRefitPictures = WM_APP + 1;

// The open help windows, which take their own keys (Enter for OK, Tab between controls)
// in the configuration dialog's message loop.
std::set<HWND> gHelpWindows;

// A dialog's frames grow with its font on a monitor of more than 96 dots an inch, while a
// picture control keeps its bitmap's pixels: the banner would sit small in a large frame.
// Each picture is shown redrawn at the monitor's scale, smoothed; the control's own
// bitmap is kept, to redraw from after a move to another monitor and to hand back before
// the dialog goes.
struct FittedPicture {
    HWND control;      // the picture control
    HBITMAP original;  // the bitmap it loaded from the resources
    HBITMAP shown;     // the copy at the monitor's scale; null while the original is shown
};
std::map<HWND, std::vector<FittedPicture>> gFittedPictures;  // by dialog

// original drawn at width x height with halftone smoothing; null if GDI runs out.
HBITMAP Redrawn(HBITMAP original, int width, int height) {
    BITMAP info{};
    if (!GetObjectW(original, sizeof info, &info)) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
    if (from && to && copy) {
        HGDIOBJ fromOld = SelectObject(from, original), toOld = SelectObject(to, copy);
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(from, fromOld);
        SelectObject(to, toOld);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return copy;
}

BOOL CALLBACK CollectPicture(HWND control, LPARAM list) {
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (lstrcmpiW(kind, L"Static") != 0 || (style & SS_TYPEMASK) != SS_BITMAP) return TRUE;
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap) reinterpret_cast<std::vector<FittedPicture>*>(list)->push_back({control, bitmap, nullptr});
    return TRUE;
}

// Shows dialog's pictures at its monitor's scale (the originals at 96 dots an inch).
void FitPictures(HWND dialog) {
    std::vector<FittedPicture>& pictures = gFittedPictures[dialog];
    if (pictures.empty()) EnumChildWindows(dialog, CollectPicture, reinterpret_cast<LPARAM>(&pictures));
    const int dpi = static_cast<int>(MonitorDpi(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST)));
    for (FittedPicture& p : pictures) {
        BITMAP info{};
        GetObjectW(p.original, sizeof info, &info);
        const int width = MulDiv(info.bmWidth, dpi, 96);
        const int height = MulDiv(info.bmHeight, dpi, 96);
        HBITMAP shown = dpi > 96 ? Redrawn(p.original, width, height) : nullptr;
        SendMessageW(p.control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown ? shown : p.original));
        if (p.shown) DeleteObject(p.shown);
        p.shown = shown;
    }
}

// Hands the controls their own bitmaps back and frees the copies, as dialog goes.
void ReleasePictures(HWND dialog) {
    const auto found = gFittedPictures.find(dialog);
    if (found == gFittedPictures.end()) return;
    for (const FittedPicture& p : found->second) {
        if (!p.shown) continue;
        SendMessageW(p.control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(p.original));
        DeleteObject(p.shown);
    }
    gFittedPictures.erase(found);
}

// The program's own icon (resource 100) in the dialog's caption and task bar button;
// shared icons, which Windows keeps and frees itself.
void ShowOwnIcon(HWND dialog) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const struct {
        WPARAM which;  // ICON_BIG or ICON_SMALL
        int width;     // the system's size for it
        int height;
    } sizes[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
                 {ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}};
    for (const auto& s : sizes) {
        HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, s.width, s.height, LR_SHARED);
        if (icon) SendMessageW(dialog, WM_SETICON, s.which, reinterpret_cast<LPARAM>(icon));
    }
}

// What both dialogs share: the program's icon, and the pictures fitted when the dialog is
// made and after a change of scale.
void FollowDialog(HWND dialog, UINT message) {
    if (message == WM_INITDIALOG) ShowOwnIcon(dialog);
    if (message == WM_INITDIALOG || message == kRefitPictures) FitPictures(dialog);
    if (message == WM_DPICHANGED) PostMessageW(dialog, kRefitPictures, 0, 0);
    if (message == WM_DESTROY) ReleasePictures(dialog);
}

INT_PTR CALLBACK HelpProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    FollowDialog(dialog, message);
    if (message == WM_INITDIALOG) gHelpWindows.insert(dialog);
    if (message == WM_DESTROY) gHelpWindows.erase(dialog);
    if (message == WM_COMMAND && HelpWindowCloses(LOWORD(wParam))) DestroyWindow(dialog);
    return FALSE;
}

class ConfigDialogWindow : public ConfigDialogHost {
public:
    explicit ConfigDialogWindow(HINSTANCE instance_) : instance(instance_), logic(this) {}

    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // The dialog runs in a loop of its own (RunConfigure), so that its help windows get
    // their keys as well; ending it closes its window and ends that loop.
    void EndDialog(bool) override {
        ended = true;
        DestroyWindow(dialog);
    }
    void ShowSaveFailure(const std::string& message) override {
        MessageBoxA(dialog, message.c_str(), "Vandrel Screensaver", MB_OK | MB_ICONWARNING);
    }
    bool Ended() const { return ended; }
    HWND Dialog() const { return dialog; }
    void ShowHelpWindow() override {
        HWND help = CreateDialogParamW(instance, MAKEINTRESOURCEW(kHelpDialog), dialog, HelpProcedure, 0);
        if (help) ShowWindow(help, SW_SHOW);
    }

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowBars(bool ranges);

    HINSTANCE instance;        // holds the dialog templates
    HWND dialog = nullptr;     // the dialog window
    bool ended = false;        // OK or Cancel closed it
    ConfigDialogBridge logic;  // the dialog's record, bars and check boxes
};

// Every bar's thumb and box from the logic; with ranges, the bars' ranges first.
void ConfigDialogWindow::ShowBars(bool ranges) {
    for (const DialogBarView& bar : logic.Bars()) {
        HWND control = GetDlgItem(dialog, bar.id);
        if (ranges) SetScrollRange(control, SB_CTL, bar.minPos, bar.maxPos, FALSE);
        if (GetScrollPos(control, SB_CTL) != bar.pos || ranges) SetScrollPos(control, SB_CTL, bar.pos, TRUE);
        SetDlgItemTextA(dialog, bar.boxId, bar.text.c_str());
    }
}

INT_PTR ConfigDialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const bool result = logic.InitDialog();
        ShowBars(true);
        for (int id : logic.CheckIds()) CheckDlgButton(dialog, id, logic.IsChecked(id) ? BST_CHECKED : BST_UNCHECKED);
        return result ? TRUE : FALSE;
    }
    case WM_HSCROLL: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        const bool result = logic.HScroll(id, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        ShowBars(false);
        return result ? TRUE : FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        for (int check : logic.CheckIds())
            if (check == id) logic.SetChecked(id, IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        return logic.Command(id) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK ConfigDialogWindow::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ConfigDialogWindow*>(lParam);
        self->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    FollowDialog(dialog, message);
    auto* self = reinterpret_cast<ConfigDialogWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}
}  // namespace

// The configuration dialog as a modal one: its owner takes no input while it is open.
int RunConfigure(HINSTANCE instance, HWND owner) {
    ConfigDialogWindow window(instance);
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(kConfigDialog), owner, ConfigDialogWindow::Procedure,
                                     reinterpret_cast<LPARAM>(&window));
    if (!dialog) return 1;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    MSG message;
    while (!window.Ended() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        const bool ours = root == dialog || gHelpWindows.count(root) != 0;
        if (ours && IsDialogMessageW(root, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    return 0;
}
