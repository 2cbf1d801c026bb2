// The configuration dialog and its help windows in GTK 3. The layouts and behaviour
// live in shell/config_dialog; this file only builds the controls at their places
// (dialog units turned into pixels from the dialog font's metrics)
// and turns GTK's signals into the dialog's messages.
#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/settings_dialog/dialog_display.h"
#include "frontend/front_ends.h"
#include "platform/resources.h"
#include "shell/config_dialog.h"

namespace {

// The notice beside the side picture.
const char* const kNoticeLines[6] = {
    "Vandrel Screensaver", "Version " VANDREL_VERSION,       "Copyright (C) 2026 the Vandrel authors",
    "MIT License",         "Tribes of little people living", "on your desktop.",
};

// Compact controls so that each fits the box its dialog units give it, and a
// classic 8-point dialog font.
const char kDialogCss[] =
    ".vandrel-dialog { font-size: 8pt; }\n"
    ".vandrel-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
    ".vandrel-dialog entry { min-height: 0; min-width: 0; padding: 0 3px; }\n"
    ".vandrel-dialog checkbutton { padding: 0; }\n"
    ".vandrel-dialog checkbutton check { margin: 0 4px 0 0; min-width: 12px; min-height: 12px; }\n"
    ".vandrel-dialog scrollbar { -GtkScrollbar-has-backward-stepper: true;"
    " -GtkScrollbar-has-forward-stepper: true; }\n"
    ".vandrel-dialog scrollbar slider { min-width: 14px; min-height: 8px; }\n"
    ".vandrel-dialog scrollbar button { min-width: 14px; min-height: 8px; padding: 0; }\n";

// Dialog units to pixels: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
struct DialogUnits {
    int charWidth;   // average width of the 52 letters, pixels
    int charHeight;  // line height, pixels
    int X(int units) const { return (units * charWidth + 2) / 4; }
    int Y(int units) const { return (units * charHeight + 4) / 8; }
};

DialogUnits MeasureDialogUnits(GtkWidget* window) {
    PangoLayout* layout =
        gtk_widget_create_pango_layout(window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    DialogUnits u{(w / 26 + 1) / 2, h};
    if (u.charWidth < 1) u.charWidth = 6;
    if (u.charHeight < 1) u.charHeight = 13;
    return u;
}

void InstallCss() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kDialogCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    // A click in a scroll bar's trough pages, as the dialog expects, instead of jumping.
    g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", FALSE, nullptr);
}

// "&OK" -> "_OK": the mnemonic marker of the templates in GTK's spelling.
std::string MnemonicText(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '&')
            out += '_';
        else if (*p == '_')
            out += "__";
        else
            out += *p;
    }
    return out;
}

// A bitmap resource as a pixbuf; null when it is not built in (yet).
GdkPixbuf* LoadDialogPicture(const char* name) {
    Surface surface;
    if (!LoadBitmapResource(name, &surface) || surface.Width() < 1) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, surface.Width(), surface.Height());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < surface.Height(); ++y) {
        const uint32_t* src = surface.Row(y);
        guchar* dst = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < surface.Width(); ++x) {
            dst[3 * x + 0] = static_cast<guchar>(RedOf(src[x]));
            dst[3 * x + 1] = static_cast<guchar>(GreenOf(src[x]));
            dst[3 * x + 2] = static_cast<guchar>(BlueOf(src[x]));
        }
    }
    return pixbuf;
}

// Paints a picture centred in its area; the margins take the colour of the
// picture's top-left pixel so it reads as one picture in a wider frame.
gboolean DrawPicture(GtkWidget* area, cairo_t* cr, gpointer) {
    auto* pixbuf = static_cast<GdkPixbuf*>(g_object_get_data(G_OBJECT(area), "vandrel-pixbuf"));
    if (!pixbuf) return FALSE;
    const guchar* corner = gdk_pixbuf_get_pixels(pixbuf);
    cairo_set_source_rgb(cr, corner[0] / 255.0, corner[1] / 255.0, corner[2] / 255.0);
    cairo_paint(cr);
    const int x = (gtk_widget_get_allocated_width(area) - gdk_pixbuf_get_width(pixbuf)) / 2;
    const int y = (gtk_widget_get_allocated_height(area) - gdk_pixbuf_get_height(pixbuf)) / 2;
    gdk_cairo_set_source_pixbuf(cr, pixbuf, x, y);
    cairo_paint(cr);
    return FALSE;
}

// A picture in a sunken frame. A centred picture sits in the middle of the item's
// box; otherwise the frame fits the bitmap. Without the bitmap the frame stays empty.
GtkWidget* MakePicture(const DialogItem& item, const DialogUnits& u, int* frameWidth, int* frameHeight) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
    GtkWidget* area = gtk_drawing_area_new();
    if (GdkPixbuf* pixbuf = LoadDialogPicture(item.text))
        g_object_set_data_full(G_OBJECT(area), "vandrel-pixbuf", pixbuf, g_object_unref);
    g_signal_connect(area, "draw", G_CALLBACK(DrawPicture), nullptr);
    gtk_container_add(GTK_CONTAINER(frame), area);
    if (item.centred) {
        *frameWidth = u.X(item.width);
        *frameHeight = u.Y(item.height);
    } else {
        gtk_widget_set_size_request(area, item.pictureWidth, item.pictureHeight);
        *frameWidth = -1;  // the frame's own border around the picture
        *frameHeight = -1;
    }
    return frame;
}

GtkWidget* MakeLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    return label;
}

// One control of a template at its place. Returns the widget; the caller wires it up.
GtkWidget* PlaceItem(GtkWidget* fixed, const DialogItem& item, const DialogUnits& u) {
    GtkWidget* widget = nullptr;
    int width = u.X(item.width), height = u.Y(item.height);
    switch (item.kind) {
    case DialogItemKind::Picture: widget = MakePicture(item, u, &width, &height); break;
    case DialogItemKind::Label: widget = MakeLabel(item.text); break;
    case DialogItemKind::NoticeLine:
        // The notice never pushes into the buttons beside it.
        widget = MakeLabel(kNoticeLines[item.pictureWidth]);
        gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
        break;
    case DialogItemKind::ScrollBar: {
        GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 1, 1, 10, 0);
        widget = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
        gtk_range_set_round_digits(GTK_RANGE(widget), 0);
        gtk_widget_set_can_focus(widget, TRUE);
        break;
    }
    case DialogItemKind::ReadOnlyBox:
        widget = gtk_entry_new();
        gtk_editable_set_editable(GTK_EDITABLE(widget), FALSE);
        gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
        gtk_widget_set_can_focus(widget, FALSE);
        break;
    case DialogItemKind::CheckBox: widget = gtk_check_button_new_with_label(item.text); break;
    case DialogItemKind::DefaultButton:
    case DialogItemKind::Button:
        widget = gtk_button_new_with_mnemonic(MnemonicText(item.text).c_str());
        if (item.kind == DialogItemKind::DefaultButton) {
            gtk_widget_set_can_default(widget, TRUE);
            gtk_style_context_add_class(gtk_widget_get_style_context(widget), GTK_STYLE_CLASS_SUGGESTED_ACTION);
        }
        break;
    }
    gtk_widget_set_size_request(widget, width, height);
    gtk_fixed_put(GTK_FIXED(fixed), widget, u.X(item.x), u.Y(item.y));
    return widget;
}

// A dialog window with a fixed client area of the template's size.
GtkWidget* MakeDialogWindow(const DialogTemplate& t, GtkWidget** fixedOut, DialogUnits* unitsOut) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "vandrel-dialog");
    gtk_window_set_title(GTK_WINDOW(window), t.title);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    const DialogUnits u = MeasureDialogUnits(window);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, u.X(t.width), u.Y(t.height));
    gtk_container_add(GTK_CONTAINER(window), fixed);
    *fixedOut = fixed;
    *unitsOut = u;
    return window;
}

gboolean IgnoreDelete(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

// ---- Help windows ---------------------------------------------------------------

struct HelpWindow {
    GtkWidget* window;   // the toplevel
    CHelpDialog dialog;  // closes only with OK
};

class GtkConfigDialog;

// ---- The configuration dialog ---------------------------------------------------

// What the held mouse button pressed on a bar. GTK's steppers glide instead of
// stepping, so a press beside the thumb that GTK does not take as a page click is
// an arrow, and steps by one here.
enum class BarPress {
    None,     // no button held
    Pending,  // beside the thumb: an arrow unless GTK pages
    Trough,   // the trough: GTK pages (and repeats)
    Arrow,    // an arrow: one step now, then repeats while held
    Thumb,    // the thumb: it follows the mouse and counts on release
};

struct BarWidgets {
    GtkConfigDialog* owner;  // the dialog
    int barId;               // the bar's control id
    GtkWidget* bar;          // the GtkScrollbar
    GtkWidget* box;          // the read-only entry that shows the value
    BarPress press;          // what the held button pressed
    int arrowCode;           // SB_LINELEFT or SB_LINERIGHT for an arrow press
    guint repeatTimer;       // the arrow's repeat timeout; 0 = none
};

// An arrow held down repeats after this delay, then at this interval (ms).
constexpr guint kArrowFirstRepeat = 300;
constexpr guint kArrowRepeat = 50;

class GtkConfigDialog : public ConfigDialogHost {
public:
    GtkConfigDialog() : logic(this) {}

    int Run() {
        Build();
        logic.InitDialog();
        for (BarWidgets& b : bars) SyncBar(b);
        for (auto& [id, widget] : checks) {
            syncing = true;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), logic.IsChecked(id));
            syncing = false;
        }
        gtk_widget_show_all(window);
        gtk_widget_grab_focus(okButton);
        gtk_main();
        return logic.ExitStatus();
    }

    void ShowSaveFailure(const std::string& message) override {
        GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                                "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(box), "Vandrel");
        gtk_dialog_run(GTK_DIALOG(box));
        gtk_widget_destroy(box);
    }

    void EndDialog(bool) override {
        // Help windows go with the dialog that owns them.
        for (HelpWindow* help : std::vector<HelpWindow*>(helpWindows)) gtk_widget_destroy(help->window);
        gtk_widget_destroy(window);
        gtk_main_quit();
    }

    void ShowHelpWindow() override {
        auto* help = new HelpWindow{};
        GtkWidget* fixed = nullptr;
        DialogUnits u{};
        help->window = MakeDialogWindow(kHelpDialogTemplate, &fixed, &u);
        gtk_window_set_transient_for(GTK_WINDOW(help->window), GTK_WINDOW(window));
        gtk_window_set_destroy_with_parent(GTK_WINDOW(help->window), TRUE);
        gtk_window_set_position(GTK_WINDOW(help->window), GTK_WIN_POS_CENTER_ON_PARENT);
        GtkWidget* ok = nullptr;
        for (int i = 0; i < kHelpDialogTemplate.itemCount; ++i) {
            const DialogItem& item = kHelpDialogTemplate.items[i];
            GtkWidget* w = PlaceItem(fixed, item, u);
            if (item.id == IDOK) ok = w;
        }
        g_signal_connect(help->window, "delete-event", G_CALLBACK(IgnoreDelete), nullptr);
        g_signal_connect(ok, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                             auto* h = static_cast<HelpWindow*>(data);
                             h->dialog.Command(IDOK);
                             if (h->dialog.Closed()) gtk_widget_destroy(h->window);
                         }),
                         help);
        helpWindows.push_back(help);
        g_object_set_data(G_OBJECT(help->window), "vandrel-owner", this);
        g_signal_connect(help->window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                             auto* h = static_cast<HelpWindow*>(data);
                             auto* self =
                                 static_cast<GtkConfigDialog*>(g_object_get_data(G_OBJECT(w), "vandrel-owner"));
                             std::erase(self->helpWindows, h);
                             delete h;
                         }),
                         help);
        gtk_widget_show_all(help->window);
        gtk_widget_grab_default(ok);
        gtk_widget_grab_focus(ok);
    }

private:
    void Build() {
        GtkWidget* fixed = nullptr;
        DialogUnits u{};
        window = MakeDialogWindow(kConfigDialogTemplate, &fixed, &u);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
        std::vector<std::pair<int, GtkWidget*>> placed;
        for (int i = 0; i < kConfigDialogTemplate.itemCount; ++i) {
            const DialogItem& item = kConfigDialogTemplate.items[i];
            GtkWidget* w = PlaceItem(fixed, item, u);
            if (item.id) placed.emplace_back(item.id, w);
            if (item.kind == DialogItemKind::CheckBox) checks.emplace_back(item.id, w);
        }
        auto find = [&](int id) -> GtkWidget* {
            for (auto& [i, w] : placed)
                if (i == id) return w;
            return nullptr;
        };
        const int barIds[CConfigDialog::kBarCount] = {kIdPeopleBar, kIdArmageddonBar, kIdDarkenBar, kIdFootprintBar};
        for (int i = 0; i < CConfigDialog::kBarCount; ++i) {
            BarWidgets& b = bars[i];
            b = BarWidgets{this, barIds[i], find(barIds[i]), nullptr, BarPress::None, SB_LINELEFT, 0};
            b.box = find(logic.Bar(barIds[i])->boxId);
            g_signal_connect(b.bar, "change-value", G_CALLBACK(OnChangeValue), &b);
            g_signal_connect(b.bar, "button-press-event", G_CALLBACK(OnBarPress), &b);
            g_signal_connect(b.bar, "button-release-event", G_CALLBACK(OnBarRelease), &b);
            g_signal_connect(b.bar, "key-press-event", G_CALLBACK(OnBarKey), &b);
            g_signal_connect(b.bar, "key-release-event", G_CALLBACK(OnBarKey), &b);
        }
        for (auto& [id, widget] : checks) g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
        for (int id : {kIdOkButton, kIdHelpButton, kIdCancelButton}) {
            GtkWidget* button = find(id);
            g_object_set_data(G_OBJECT(button), "vandrel-id", GINT_TO_POINTER(id));
            g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), this);
        }
        okButton = find(kIdOkButton);
        gtk_window_set_default(GTK_WINDOW(window), okButton);
        // Escape and the close box send IDCANCEL, which the dialog ignores.
        g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                             static_cast<GtkConfigDialog*>(data)->logic.Command(IDCANCEL);
                             return TRUE;
                         }),
                         this);
        g_signal_connect(window, "key-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer data) -> gboolean {
                             if (key->keyval != GDK_KEY_Escape) return FALSE;
                             static_cast<GtkConfigDialog*>(data)->logic.Command(IDCANCEL);
                             return TRUE;
                         }),
                         this);
    }

    // Shows the bar's range, thumb and text as the dialog holds them.
    void SyncBar(BarWidgets& b) {
        const DialogScrollBar* bar = logic.Bar(b.barId);
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(b.bar));
        syncing = true;
        gtk_adjustment_configure(adjustment, bar->pos, bar->minPos, bar->maxPos, 1, 10, 0);
        gtk_entry_set_text(GTK_ENTRY(b.box), logic.BoxText(bar->boxId).c_str());
        syncing = false;
    }

    void Scroll(BarWidgets& b, int code, int thumbPos) {
        logic.HScroll(b.barId, code, thumbPos);
        if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) SyncBar(b);
    }

    static gboolean OnChangeValue(GtkRange*, GtkScrollType scroll, gdouble, gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        GtkConfigDialog* self = b.owner;
        if (self->syncing) return FALSE;
        switch (scroll) {
        case GTK_SCROLL_PAGE_BACKWARD:
        case GTK_SCROLL_PAGE_LEFT:
        case GTK_SCROLL_PAGE_UP:
            if (b.press == BarPress::Pending) b.press = BarPress::Trough;
            self->Scroll(b, SB_PAGELEFT, 0);
            return TRUE;
        case GTK_SCROLL_PAGE_FORWARD:
        case GTK_SCROLL_PAGE_RIGHT:
        case GTK_SCROLL_PAGE_DOWN:
            if (b.press == BarPress::Pending) b.press = BarPress::Trough;
            self->Scroll(b, SB_PAGERIGHT, 0);
            return TRUE;
        case GTK_SCROLL_JUMP:
            // Only a dragged thumb moves freely, and its value counts on release. The
            // steppers' glide and the mouse wheel are not taken.
            if (b.press != BarPress::Thumb) return TRUE;
            self->Scroll(b, SB_THUMBTRACK, 0);
            return FALSE;
        default: return TRUE;
        }
    }

    // GTK's scroll bars take no keys; a focused bar takes them as a dialog's does.
    static gboolean OnBarKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        if (event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
        int code = -1;
        switch (event->keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up: code = SB_LINELEFT; break;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: code = SB_LINERIGHT; break;
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up: code = SB_PAGELEFT; break;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down: code = SB_PAGERIGHT; break;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: code = SB_LEFT; break;
        case GDK_KEY_End:
        case GDK_KEY_KP_End: code = SB_RIGHT; break;
        default: return FALSE;
        }
        if (event->type == GDK_KEY_RELEASE) code = SB_ENDSCROLL;
        b.owner->Scroll(b, code, 0);
        return TRUE;
    }

    static gboolean OnBarPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        if (event->type != GDK_BUTTON_PRESS) return FALSE;
        // Only the plain left button scrolls; GTK's extras (warping, autoscroll) are off.
        if (event->button != GDK_BUTTON_PRIMARY || (event->state & GDK_SHIFT_MASK)) return TRUE;
        gtk_widget_grab_focus(widget);  // a clicked bar takes the keys, arrows included
        int start = 0, end = 0;
        gtk_range_get_slider_range(GTK_RANGE(widget), &start, &end);
        if (event->x >= start && event->x < end) {
            b.press = BarPress::Thumb;
        } else {
            b.press = BarPress::Pending;
            b.arrowCode = event->x < start ? SB_LINELEFT : SB_LINERIGHT;
            // GTK pages during this press if it hit the trough; decide once it has.
            g_idle_add_full(G_PRIORITY_HIGH, ClassifyPress, &b, nullptr);
        }
        return FALSE;
    }

    static gboolean ClassifyPress(gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        if (b.press != BarPress::Pending) return G_SOURCE_REMOVE;
        b.press = BarPress::Arrow;
        b.owner->Scroll(b, b.arrowCode, 0);
        b.repeatTimer = g_timeout_add(kArrowFirstRepeat, FirstArrowRepeat, &b);
        return G_SOURCE_REMOVE;
    }

    static gboolean FirstArrowRepeat(gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        b.owner->Scroll(b, b.arrowCode, 0);
        b.repeatTimer = g_timeout_add(kArrowRepeat, ArrowRepeat, &b);
        return G_SOURCE_REMOVE;
    }

    static gboolean ArrowRepeat(gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        b.owner->Scroll(b, b.arrowCode, 0);
        return G_SOURCE_CONTINUE;
    }

    static gboolean OnBarRelease(GtkWidget* widget, GdkEventButton* event, gpointer data) {
        auto& b = *static_cast<BarWidgets*>(data);
        if (event->button != GDK_BUTTON_PRIMARY || b.press == BarPress::None) return FALSE;
        ClassifyPress(&b);  // a click too quick for the idle check
        if (b.repeatTimer) g_source_remove(b.repeatTimer);
        b.repeatTimer = 0;
        if (b.press == BarPress::Thumb) {
            const double value = gtk_range_get_value(GTK_RANGE(widget));
            b.owner->Scroll(b, SB_THUMBPOSITION, static_cast<int>(std::lround(value)));
        }
        b.press = BarPress::None;
        b.owner->Scroll(b, SB_ENDSCROLL, 0);
        return FALSE;
    }

    static void OnToggled(GtkToggleButton* button, gpointer data) {
        auto* self = static_cast<GtkConfigDialog*>(data);
        if (self->syncing) return;
        for (auto& [id, widget] : self->checks)
            if (widget == GTK_WIDGET(button)) self->logic.SetChecked(id, gtk_toggle_button_get_active(button));
    }

    static void OnClicked(GtkButton* button, gpointer data) {
        auto* self = static_cast<GtkConfigDialog*>(data);
        self->logic.Command(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "vandrel-id")));
    }

    CConfigDialog logic;                             // what the dialog does
    GtkWidget* window = nullptr;                     // the toplevel
    GtkWidget* okButton = nullptr;                   // the default button
    BarWidgets bars[CConfigDialog::kBarCount]{};     // the four scroll bars and their boxes
    std::vector<std::pair<int, GtkWidget*>> checks;  // check box id -> widget
    std::vector<HelpWindow*> helpWindows;            // open help windows
    bool syncing = false;                            // widgets are being set from the dialog
};

}  // namespace

int RunConfigDialog(const CommandLine&) {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "vandrel: cannot open the display for the settings dialog\n");
        return 1;
    }
    TellWhenTheDisplayIsLost();
    InstallCss();
    GtkConfigDialog dialog;
    return dialog.Run();
}
