// The program's Win32 resources: every sound and picture under its name, the pictures
// decoding to the same pixels as their files, the description string, and the dialog
// templates matching the dialogs' layout tables control by control.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "dialog_resource.h"
#include "platform/resources.h"
#include "platform/sound_table.h"
#include "platform/surface.h"
#include "shell/config_dialog.h"

TEST(Win32Resources, EverySoundIsAWaveResourceUnderItsName) {
    for (int i = 0; i < kSoundCount; ++i) {
        ResourceData r{};
        ASSERT_TRUE(FindResourceData("WAVE", SoundResourceName(i), &r)) << SoundResourceName(i);
        ASSERT_GT(r.size, 44u);
        EXPECT_EQ(std::memcmp(r.data, "RIFF", 4), 0) << SoundResourceName(i);
        EXPECT_EQ(std::memcmp(r.data + 8, "WAVE", 4), 0) << SoundResourceName(i);
    }
    EXPECT_FALSE(FindResourceData("WAVE", "WAV_NOTHING", nullptr));
}

TEST(Win32Resources, PicturesDecodeToTheSamePixelsAsTheirFiles) {
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {
        {"IDB_ZUROVAZE", 0, 0}, {"IDB_ZUROVAZEMASK", 0, 0}, {"IDB_PLINTH2", 0, 0}, {"146", 54, 89}, {"157", 400, 150}};
    for (const auto& p : pictures) {
        Surface fromResource, fromFile;
        ASSERT_TRUE(LoadBitmapResource(p.name, &fromResource)) << p.name;
        std::ifstream in(std::string(VANDREL_SOURCE_DIR) + "/resources/bitmaps/" + p.name + ".bmp", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(DecodeBitmap(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &fromFile))
            << p.name;
        if (p.width) {
            EXPECT_EQ(fromResource.Width(), p.width) << p.name;
            EXPECT_EQ(fromResource.Height(), p.height) << p.name;
        }
        ASSERT_EQ(fromResource.Width(), fromFile.Width()) << p.name;
        ASSERT_EQ(fromResource.Height(), fromFile.Height()) << p.name;
        EXPECT_EQ(std::memcmp(fromResource.Pixels(), fromFile.Pixels(),
                              static_cast<size_t>(fromFile.Width()) * fromFile.Height() * 4),
                  0)
            << p.name;
    }
}

TEST(Win32Resources, DescriptionString) { EXPECT_EQ(ReadStringResource(1), "Vandrel"); }

namespace {
// The window class and button style a layout item is made of.
void ExpectControlKind(const DialogItem& want, const ResourceDialogItem& got) {
    const uint32_t buttonType = got.style & 0x0F;
    switch (want.kind) {
    case DialogItemKind::Picture:
        EXPECT_EQ(got.classOrdinal, 0x82);
        EXPECT_EQ(got.style & 0x1F, 0x0Eu);  // SS_BITMAP
        EXPECT_EQ(got.text.substr(got.text.empty() ? 0 : 1), want.text);
        EXPECT_EQ(got.text.compare(0, 1, "#"), 0);
        EXPECT_EQ((got.style & 0x200) != 0, want.centred);  // SS_CENTERIMAGE
        break;
    case DialogItemKind::Label:
    case DialogItemKind::NoticeLine: EXPECT_EQ(got.classOrdinal, 0x82); break;
    case DialogItemKind::ScrollBar: EXPECT_EQ(got.classOrdinal, 0x84); break;
    case DialogItemKind::ReadOnlyBox:
        EXPECT_EQ(got.classOrdinal, 0x81);
        EXPECT_NE(got.style & 0x0800, 0u);  // ES_READONLY
        break;
    case DialogItemKind::CheckBox:
        EXPECT_EQ(got.classOrdinal, 0x80);
        EXPECT_EQ(buttonType, 3u);  // BS_AUTOCHECKBOX
        break;
    case DialogItemKind::DefaultButton:
        EXPECT_EQ(got.classOrdinal, 0x80);
        EXPECT_EQ(buttonType, 1u);  // BS_DEFPUSHBUTTON
        break;
    case DialogItemKind::Button:
        EXPECT_EQ(got.classOrdinal, 0x80);
        EXPECT_EQ(buttonType, 0u);  // BS_PUSHBUTTON
        break;
    }
}

void ExpectDialogMatches(int resource, const DialogTemplate& layout) {
    const ResourceDialog d = ReadDialogResource(resource);
    ASSERT_TRUE(d.found) << resource;
    EXPECT_EQ(d.title, layout.title);
    EXPECT_EQ(d.width, layout.width);
    EXPECT_EQ(d.height, layout.height);
    EXPECT_EQ(d.fontPoints, layout.fontPoints);
    EXPECT_EQ(d.fontName, "MS Sans Serif");
    ASSERT_EQ(static_cast<int>(d.items.size()), layout.itemCount) << resource;
    for (int i = 0; i < layout.itemCount; ++i) {
        const DialogItem& want = layout.items[i];
        const ResourceDialogItem& got = d.items[i];
        SCOPED_TRACE("dialog " + std::to_string(resource) + " item " + std::to_string(i));
        EXPECT_EQ(got.id, want.id == 0 ? -1 : want.id);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        ExpectControlKind(want, got);
        const bool captioned = want.kind == DialogItemKind::Label || want.kind == DialogItemKind::CheckBox ||
                               want.kind == DialogItemKind::Button || want.kind == DialogItemKind::DefaultButton;
        if (captioned) {
            EXPECT_EQ(got.text, want.text);
        }
    }
}
}  // namespace

TEST(Win32Resources, ConfigurationDialogTemplateIsTheLayout) { ExpectDialogMatches(2003, kConfigDialogTemplate); }

TEST(Win32Resources, HelpDialogTemplateIsTheLayoutAndStartsHidden) {
    ExpectDialogMatches(180, kHelpDialogTemplate);
    EXPECT_EQ(ReadDialogResource(180).style & 0x10000000u, 0u);  // no WS_VISIBLE
    EXPECT_NE(ReadDialogResource(2003).style & 0x80u, 0u);       // DS_MODALFRAME
}
