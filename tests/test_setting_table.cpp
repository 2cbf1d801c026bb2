// The settings table is the one place a setting's key, option, range, default and label
// are written: XScreenSaver's panel (data/vandrel.xml), the command line, the settings
// dialog and the settings file must all say what it says. Reads only.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/config_dialog.h"
#include "shell/setting_table.h"
#include "shell/settings.h"
#include "temp_folder.h"

namespace {
std::string ReadPanelFile() {
    std::ifstream in(std::string(VANDREL_SOURCE_DIR) + "/data/vandrel.xml");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The elements <kind .../> of the panel, each as its attribute text.
std::vector<std::string> Elements(const std::string& xml, const std::string& kind) {
    std::vector<std::string> found;
    const std::regex element("<" + kind + "\\s([^>]*?)/>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

// An attribute's value in an element's attribute text; "<none>" when it has none.
std::string Attribute(const std::string& attributes, const std::string& name) {
    std::smatch m;
    if (std::regex_search(attributes, m, std::regex("(^|\\s)" + name + "=\"([^\"]*)\""))) return m[2].str();
    return "<none>";
}

bool Parses(std::vector<const char*> args, CommandLine* cl) {
    args.insert(args.begin(), "vandrel");
    std::string error;
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, &error);
}
}  // namespace

TEST(SettingTable, PanelOffersEachSettingAsTheTableSays) {
    const std::string xml = ReadPanelFile();
    ASSERT_FALSE(xml.empty());
    const std::vector<std::string> numbers = Elements(xml, "number"), booleans = Elements(xml, "boolean");
    int ranged = 0;
    for (const SettingRow& row : kSettingTable) {
        SCOPED_TRACE(row.iniKey);
        if (!row.checkBox) {
            ++ranged;
            const std::string arg = std::string("--") + row.option + " %";
            int matches = 0;
            for (const std::string& e : numbers) {
                if (Attribute(e, "arg") != arg) continue;
                ++matches;
                EXPECT_EQ(Attribute(e, "low"), std::to_string(row.minimum));
                EXPECT_EQ(Attribute(e, "high"), std::to_string(row.maximum));
                EXPECT_EQ(Attribute(e, "default"), std::to_string(row.defaultValue));
                EXPECT_EQ(Attribute(e, "_label"), row.dialogLabel);
            }
            EXPECT_EQ(matches, 1) << arg;
            continue;
        }
        // A check box passes the switch that leaves its default.
        int matches = 0;
        for (const std::string& e : booleans) {
            if (Attribute(e, "_label") != row.dialogLabel) continue;
            ++matches;
            if (row.defaultValue == 1) {
                EXPECT_EQ(Attribute(e, "arg-unset"), std::string("--no-") + row.option);
                EXPECT_EQ(Attribute(e, "arg-set"), "<none>");
            } else {
                EXPECT_EQ(Attribute(e, "arg-set"), std::string("--") + row.option);
                EXPECT_EQ(Attribute(e, "arg-unset"), "<none>");
            }
        }
        EXPECT_EQ(matches, 1) << row.dialogLabel;
    }
    // No slider of the panel passes a setting the table does not know.
    int settingSliders = 0;
    for (const std::string& e : numbers) settingSliders += Attribute(e, "arg") != "<none>";
    EXPECT_EQ(settingSliders, ranged);
}

TEST(SettingTable, CommandLineTakesExactlyTheTablesRanges) {
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kSettingTable[i];
        SCOPED_TRACE(row.iniKey);
        const std::string on = std::string("--") + row.option, off = std::string("--no-") + row.option;
        CommandLine cl;
        if (row.checkBox) {
            ASSERT_TRUE(Parses({on.c_str()}, &cl));
            EXPECT_TRUE(cl.overrides.given[i]);
            EXPECT_EQ(cl.overrides.value[i], 1);
            ASSERT_TRUE(Parses({off.c_str()}, &cl));
            EXPECT_EQ(cl.overrides.value[i], 0);
            continue;
        }
        for (const int32_t v : {row.minimum, row.maximum}) {
            const std::string text = std::to_string(v);
            ASSERT_TRUE(Parses({on.c_str(), text.c_str()}, &cl)) << v;
            EXPECT_TRUE(cl.overrides.given[i]);
            EXPECT_EQ(cl.overrides.value[i], v);
        }
        for (const int32_t v : {row.minimum - 1, row.maximum + 1}) {
            const std::string text = std::to_string(v);
            EXPECT_FALSE(Parses({on.c_str(), text.c_str()}, &cl)) << v;
        }
        EXPECT_NE(std::string(UsageText()).find(on + " " + row.valueName), std::string::npos);
    }
}

TEST(SettingTable, DialogShowsTheTablesRangesAndLabels) {
    struct NoHost : ConfigDialogHost {
        void EndDialog(bool) override {}
        void ShowHelpWindow() override {}
        void ShowSaveFailure(const std::string&) override {}
    } host;
    CConfigDialog dialog(&host);
    const int bars[] = {kIdPeopleBar, kIdArmageddonBar, kIdDarkenBar, kIdFootprintBar};
    int next = 0;
    for (const SettingRow& row : kSettingTable) {
        SCOPED_TRACE(row.iniKey);
        bool labelled = false;
        for (int k = 0; k < kConfigDialogTemplate.itemCount; ++k)
            labelled = labelled || std::string(kConfigDialogTemplate.items[k].text) == row.dialogLabel;
        EXPECT_TRUE(labelled);
        if (row.checkBox) continue;
        const DialogScrollBar* bar = dialog.Bar(bars[next++]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minPos, row.minimum);
        EXPECT_EQ(bar->maxPos, row.maximum);
        EXPECT_EQ(bar->field, row.member);
    }
}

TEST(SettingTable, SettingsFileAndRecordHoldTheTablesKeysAndDefaults) {
    // The scene's record starts at the same defaults as the table's.
    ExpectRecord(Settings{}, DefaultSettingsFromTable());
    PrivateSettings store("");
    Settings loaded;
    for (const SettingRow& row : kSettingTable) loaded.*row.member = -7;
    LoadSettings(&loaded);
    ExpectRecord(loaded, DefaultSettingsFromTable());
    const std::string text = store.Text();
    for (const SettingRow& row : kSettingTable)
        EXPECT_NE(text.find(std::string(row.iniKey) + "=" + std::to_string(row.defaultValue) + "\n"),
                  std::string::npos)
            << row.iniKey << " in:\n"
            << text;
}
