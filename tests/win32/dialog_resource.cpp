#include "dialog_resource.h"

#include <windows.h>

namespace {
// A reader of the template's words, strings and ordinals.
struct Reader {
    const uint8_t* p;
    uint16_t Word() {
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    uint32_t Dword() {
        const uint32_t low = Word();
        return low | (static_cast<uint32_t>(Word()) << 16);
    }
    std::string String() {
        std::string s;
        for (uint16_t c = Word(); c != 0; c = Word()) s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        return s;
    }
    // A string or, after 0xFFFF, a number written as "#N".
    std::string StringOrOrdinal() {
        const uint16_t first = static_cast<uint16_t>(p[0] | (p[1] << 8));
        if (first == 0xFFFF) {
            Word();
            std::string number = std::to_string(Word());
            number.insert(number.begin(), '#');
            return number;
        }
        return String();
    }
    void AlignToDword(const uint8_t* start) {
        while ((p - start) % 4 != 0) ++p;
    }
};
}  // namespace

ResourceDialog ReadDialogResource(int id) {
    ResourceDialog d;
    const HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return d;
    const auto* start = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    Reader r{start};
    if (r.Word() != 1 || r.Word() != 0xFFFF) return d;  // only the extended form is written
    r.Dword();                                          // help id
    r.Dword();                                          // extended style
    d.style = r.Dword();
    const int count = r.Word();
    r.Word();
    r.Word();
    d.width = static_cast<int16_t>(r.Word());
    d.height = static_cast<int16_t>(r.Word());
    r.StringOrOrdinal();  // menu
    r.StringOrOrdinal();  // class
    d.title = r.String();
    if (d.style & DS_SETFONT) {
        d.fontPoints = r.Word();
        r.Word();  // weight
        r.p += 2;  // italic, character set
        d.fontName = r.String();
    }
    for (int i = 0; i < count; ++i) {
        r.AlignToDword(start);
        ResourceDialogItem item{};
        r.Dword();  // help id
        r.Dword();  // extended style
        item.style = r.Dword();
        item.x = static_cast<int16_t>(r.Word());
        item.y = static_cast<int16_t>(r.Word());
        item.width = static_cast<int16_t>(r.Word());
        item.height = static_cast<int16_t>(r.Word());
        item.id = static_cast<int>(r.Dword());
        const std::string cls = r.StringOrOrdinal();
        item.classOrdinal = cls.size() > 1 && cls[0] == '#' ? static_cast<uint16_t>(std::stoi(cls.substr(1))) : 0;
        if (cls == "Static" || cls == "STATIC") item.classOrdinal = 0x82;
        item.text = r.StringOrOrdinal();
        r.p += r.Word();  // creation data
        d.items.push_back(item);
    }
    d.found = true;
    return d;
}

std::string ReadStringResource(int id) {
    char text[256] = {};
    const int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return std::string(text, n > 0 ? n : 0);
}
