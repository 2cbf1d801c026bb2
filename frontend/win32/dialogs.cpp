// The configuration dialog (resource 2003) and its help window (resource 180), from the
// dialog templates of resources/vandrel.rc. The controls show what the dialog's logic
// (ConfigDialogBridge) holds; OK saves to the registry, Cancel saves nothing.
#include <set>
#include <string>

#include "frontend/win32/dialog_bridge.h"
#include "frontend/win32/win32_host.h"

namespace {
constexpr int kConfigDialog = 2003;
constexpr int kHelpDialog = 180;

// The open help windows, which take their own keys (Enter for OK, Tab between controls)
// in the configuration dialog's message loop.
std::set<HWND> gHelpWindows;

INT_PTR CALLBACK HelpProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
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
