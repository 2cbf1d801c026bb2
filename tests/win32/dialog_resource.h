// The dialog templates compiled into the program (resources/vandrel.rc), read back from
// the resource section, for comparing with the dialogs' layout tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ResourceDialogItem {
    uint16_t classOrdinal;  // 0x80 button, 0x81 edit, 0x82 static, 0x84 scroll bar
    uint32_t style;         // the control's window style
    int id;                 // -1 for a static item
    int x, y, width, height;
    std::string text;  // the caption, or "#N" for a resource number (a picture's bitmap)
};

struct ResourceDialog {
    bool found = false;
    uint32_t style = 0;
    std::string title;
    int width = 0, height = 0;
    int fontPoints = 0;
    std::string fontName;
    std::vector<ResourceDialogItem> items;
};

// Dialog resource number id of the running program.
ResourceDialog ReadDialogResource(int id);

// String resource number id, empty when missing.
std::string ReadStringResource(int id);
