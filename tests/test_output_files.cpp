// Files the user names for output: written whole through a temporary file, through a
// link to its file, keeping permissions; devices and pipes written in place, never
// replaced; folders, dangling links and read-only files refused.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shell/output_file.h"
#include "temp_folder.h"

namespace {
using Folder = TempFolder;

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Write(const std::string& path, bool regularOnly, const std::string& text, std::string* reason) {
    OutputTarget target;
    return FindOutputTarget(path, regularOnly, &target, reason) &&
           WriteWholeFile(target, text.data(), text.size(), reason);
}
}  // namespace

TEST(OutputFiles, RegularFilesAreReplacedWholeKeepingPermissionsAndLinks) {
    Folder dir;
    std::string reason;
    // A private file stays private.
    const std::string secret = dir.At("secret.ini");
    std::ofstream(secret) << "old";
    chmod(secret.c_str(), 0600);
    ASSERT_TRUE(Write(secret, true, "new", &reason)) << reason;
    struct stat st;
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Read(secret), "new");

    // A link (a dotfiles checkout) stays a link; the file it points to takes the bytes.
    const std::string real = dir.At("real.ini"), link = dir.At("link.ini");
    std::ofstream(real) << "old";
    chmod(real.c_str(), 0640);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(Write(link, true, "through the link", &reason)) << reason;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(real), "through the link");
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A new file appears only when it is whole; nothing else is left in the folder.
    ASSERT_TRUE(Write(dir.At("fresh.txt"), false, "fresh", &reason)) << reason;
    EXPECT_EQ(Read(dir.At("fresh.txt")), "fresh");
    EXPECT_EQ(dir.Count(), 4);
}

TEST(OutputFiles, WhatMustNotBeReplacedIsRefusedOrWrittenInPlace) {
    Folder dir;
    std::string reason;
    struct Case {
        std::string path;
        bool regularOnly;
        const char* reason;
    };
    const std::string readOnly = dir.At("read-only.ini"), dangling = dir.At("dangling.ini"), fifo = dir.At("fifo"),
                      sub = dir.At("folder");
    std::ofstream(readOnly) << "kept";
    chmod(readOnly.c_str(), 0444);
    ASSERT_EQ(symlink(dir.At("nowhere").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(g_mkdir(sub.c_str(), 0700), 0);
    const Case cases[] = {
        {readOnly, true, "read-only"},       {readOnly, false, "read-only"},     {dangling, true, "missing file"},
        {dangling, false, "missing file"},   {fifo, true, "not a regular file"}, {sub, false, "folder"},
        {dir.At("no/such/file"), false, ""},
    };
    for (const Case& c : cases) {
        OutputTarget target;
        reason.clear();
        EXPECT_FALSE(FindOutputTarget(c.path, c.regularOnly, &target, &reason)) << c.path;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
    EXPECT_EQ(Read(readOnly), "kept");
    struct stat st;
    ASSERT_EQ(lstat(dangling.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Count(), 4) << "nothing was created";

    // A pipe (where other output may go) is written in place and stays a pipe.
    std::string received;
    std::thread reader([&] { received = Read(fifo); });
    EXPECT_TRUE(Write(fifo, false, "down the pipe", &reason)) << reason;
    reader.join();
    EXPECT_EQ(received, "down the pipe");
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A full device takes nothing: the write fails, and the device is not replaced.
    EXPECT_FALSE(Write("/dev/full", false, std::string(100000, 'x'), &reason));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    OutputTarget device;
    EXPECT_FALSE(FindOutputTarget("/dev/full", true, &device, &reason)) << "never a settings file";
}

TEST(OutputFiles, AnAbandonedFileLeavesNothing) {
    Folder dir;
    std::string reason;
    OutputTarget target;
    ASSERT_TRUE(FindOutputTarget(dir.At("trace.jsonl"), false, &target, &reason)) << reason;
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(target, &reason)) << reason;
        std::fputs("half a trace", file.Stream());
        EXPECT_EQ(dir.Count(), 1);  // the temporary file, beside the target
    }
    EXPECT_EQ(dir.Count(), 0);
}
