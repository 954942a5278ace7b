/*
 * Checks the static Files functions against a real folder: whole-file reads and writes, the side
 * file a write goes through, the configured folders, and text resources looked up by name. The
 * helpers put and fetch bytes with plain streams, so what is on disk is judged without the code
 * under test. The folder settings are shared by the whole process, so the fixture resets Files
 * around each test, and a derived fixture then sets up a resources folder. Expected log messages
 * are looked up in the test world.
 */
#include "engine/io/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/testing/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps a byte order mark and line ends as they are on disk. A file that cannot be
// opened gives an empty string, so a comparison with expected text fails instead of crashing.
std::string rawBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed when the function returns, so the bytes are in the file before the next
// call on it.
void putBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The side files that writes of `file` left in `folder`.
std::vector<fs::path> sideFiles(const fs::path& folder, const std::string& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The prefix matches the bare "Save.json.tmp" as well as names with a suffix such as
        // "Save.json.tmp-00000000".
        if (entry.path().filename().string().starts_with(file + ".tmp")) found.push_back(entry.path());
    }
    return found;
}

class FilesTest : public ::testing::Test {
  protected:
    // Resetting at both ends keeps a test free of settings from an earlier one and leaves none
    // behind.
    void SetUp() override { Files::ResetForTests(); }
    void TearDown() override { Files::ResetForTests(); }

    // Must stay declared before folder: members are initialised in declaration order, and folder
    // is taken from this object.
    testing::TestWorld world;
    const fs::path folder = world.DataFolder();
};

TEST_F(FilesTest, WrittenTextReadsBackAndHasNoByteOrderMark) {
    const std::string text = "{\"name\":\"Zorbel \xC3\xA9t\xC3\xA9\"}\n";
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(folder / "Save.json", text, error)) << error;
    // Compares raw bytes because ReadAllText drops a leading mark and would hide one that the
    // write had added.
    EXPECT_EQ(rawBytes(folder / "Save.json"), text);

    std::string read;
    EXPECT_EQ(Files::ReadAllText(folder / "Save.json", read, error), ReadResult::Ok);
    EXPECT_EQ(read, text);
}

TEST_F(FilesTest, ReadDropsALeadingByteOrderMarkOnly) {
    // The same three bytes stand at both ends; at the end of the text they are ordinary content
    // and must survive.
    putBytes(folder / "bom.txt", "\xEF\xBB\xBFversion 1.2\xEF\xBB\xBF");
    std::string read;
    ASSERT_EQ(Files::ReadAllText(folder / "bom.txt", read), ReadResult::Ok);
    EXPECT_EQ(read, "version 1.2\xEF\xBB\xBF");
}

TEST_F(FilesTest, EmptyFileReadsAsEmptyText) {
    putBytes(folder / "empty.txt", "");
    // Starts non-empty to show that a successful read of zero bytes still replaces the output.
    std::string read = "old";
    EXPECT_EQ(Files::ReadAllText(folder / "empty.txt", read), ReadResult::Ok);
    EXPECT_EQ(read, "");
}

TEST_F(FilesTest, MissingFilesAreToldApartFromFailedReads) {
    fs::create_directory(folder / "a folder");
    // A sparse file one byte over the limit.
    { std::ofstream(folder / "huge.txt", std::ios::binary); }
    // resize_file needs an existing file, which the stream in the braces above has created and
    // closed. One byte over is the smallest size past the limit.
    fs::resize_file(folder / "huge.txt", kMaxTextFileBytes + 1);

    struct Case {
        const char* name;
        fs::path path;
        ReadResult expected;
    };
    // A missing parent folder counts as Missing just like a missing file, while an empty path is a
    // failure.
    const Case cases[] = {
        {"no such file", folder / "Daily.xml", ReadResult::Missing},
        {"no such folder", folder / "gone" / "Daily.xml", ReadResult::Missing},
        {"a folder", folder / "a folder", ReadResult::Failed},
        {"over the size limit", folder / "huge.txt", ReadResult::Failed},
        {"empty path", fs::path(), ReadResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A read that is not Ok must leave the output alone and still give a reason, even when the
        // file is merely missing.
        std::string out = "kept", error;
        EXPECT_EQ(Files::ReadAllText(c.path, out, error), c.expected);
        EXPECT_EQ(out, "kept");
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    // The old text is longer on purpose: overwriting in place without truncating would leave
    // "newuch longer old text..." behind.
    putBytes(folder / "Weekly.xml", "a much longer old text than the new one");
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(folder / "Weekly.xml", "new", error)) << error;
    EXPECT_EQ(rawBytes(folder / "Weekly.xml"), "new");
    EXPECT_TRUE(sideFiles(folder, "Weekly.xml").empty());
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithoutCreatingIt) {
    std::string error;
    EXPECT_FALSE(Files::WriteAllText(folder / "missing" / "Save.json", "{}", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(FilesTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(folder / "Save.json", "old save", error)) << error;

    // With the switch on, a write fills its side file and then reports failure instead of renaming
    // it over the target.
    Files::SetInterruptBeforeRenameForTests(true);
    EXPECT_FALSE(Files::WriteAllText(folder / "Save.json", "new save", error));
    Files::SetInterruptBeforeRenameForTests(false);

    EXPECT_EQ(rawBytes(folder / "Save.json"), "old save");
    // The new text went to the side file only.
    const std::vector<fs::path> left = sideFiles(folder, "Save.json");
    // Asserted rather than expected, because the next line indexes the first element.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(rawBytes(left[0]), "new save");

    // The next write goes through and removes the leftover.
    ASSERT_TRUE(Files::WriteAllText(folder / "Save.json", "newer save", error)) << error;
    EXPECT_EQ(rawBytes(folder / "Save.json"), "newer save");
    EXPECT_TRUE(sideFiles(folder, "Save.json").empty());
}

TEST_F(FilesTest, AFifoOrAFolderWhereAFileBelongsFailsAtOnce) {
    // Opened before it was checked, a FIFO would hold the read until a writer came.
    ASSERT_EQ(::mkfifo((folder / "prefs.json").c_str(), 0600), 0);
    fs::create_directory(folder / "Save.json");
    for (const char* name : {"prefs.json", "Save.json"}) {
        SCOPED_TRACE(name);
        std::string out = "kept", error;
        EXPECT_EQ(Files::ReadAllText(folder / name, out, error), ReadResult::Failed);
        EXPECT_EQ(out, "kept");
        // The wording shows that the kind of file was the reason, not some other failure to open
        // or read.
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

TEST_F(FilesTest, ALinkOrAFolderAtTheOldSideFileNameNeitherRedirectsNorBlocksAWrite) {
    // The content is the telltale: a write that followed one of the links below would replace it.
    putBytes(folder / "target.txt", "not to be touched");
    fs::create_symlink(folder / "target.txt", folder / "Save.json.tmp");
    // A link with the name of a side file: removed as a leftover, its target left alone.
    fs::create_symlink(folder / "target.txt", folder / "Save.json.tmp-00000000");
    // A folder at a side file name cannot be opened for writing, so the write has to get by with
    // another name.
    fs::create_directory(folder / "Weekly.xml.tmp");
    fs::create_directory(folder / "Weekly.xml.tmp-00000000");
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(folder / "Save.json", "save", error)) << error;
    ASSERT_TRUE(Files::WriteAllText(folder / "Weekly.xml", "weekly", error)) << error;
    EXPECT_EQ(rawBytes(folder / "target.txt"), "not to be touched");
    EXPECT_EQ(rawBytes(folder / "Save.json"), "save");
    EXPECT_EQ(rawBytes(folder / "Weekly.xml"), "weekly");
    // symlink_status looks at the link itself. Plain exists would follow a link to target.txt,
    // which is still there, and so could not tell a removed link from one left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "Save.json.tmp-00000000")));
    // Unlike the link, a folder with a leftover's name is left in place.
    EXPECT_TRUE(fs::is_directory(folder / "Weekly.xml.tmp-00000000"));
}

TEST_F(FilesTest, FoldersAreEmptyUntilSetAndKeepWhatWasSet) {
    EXPECT_TRUE(Files::PersistentDataPath().empty());
    EXPECT_TRUE(Files::StreamingAssetsPath().empty());
    EXPECT_TRUE(Files::ResourcesPath().empty());
    // This test creates none of the three folders, so setting a path does not depend on the folder
    // being there.
    Files::SetPersistentDataPath(folder / "data");
    Files::SetStreamingAssetsPath(folder / "streaming");
    Files::SetResourcesPath(folder / "resources");
    EXPECT_EQ(Files::PersistentDataPath(), folder / "data");
    EXPECT_EQ(Files::StreamingAssetsPath(), folder / "streaming");
    EXPECT_EQ(Files::ResourcesPath(), folder / "resources");
}

TEST_F(FilesTest, SafeRelativePathsRefuseEscapesRootsAndNul) {
    struct Case {
        // A std::string, not a char pointer, so that the last case keeps its embedded NUL: 5 + 1 +
        // 4 = 10 bytes. Through a pointer it would shrink to "terms", a harmless name.
        std::string name;
        bool safe;
    };
    // Dots are refused only as a whole segment, so "a..b" passes and ".." does not. Empty segments
    // are refused too, whether from a double slash or from a trailing one.
    const Case cases[] = {
        {"version", true},
        {"legal/terms", true},
        {"v1.2.txt", true},
        {"a..b", true},
        {"", false},
        {"..", false},
        {"../secret", false},
        {"legal/../../secret", false},
        {"/etc/passwd", false},
        {"legal//terms", false},
        {"legal/", false},
        {"legal\\..\\secret", false},
        {std::string("terms\0.txt", 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::IsSafeRelativePath(c.name), c.safe);
    }
}

class TextResourceTest : public FilesTest {
  protected:
    void SetUp() override {
        // The base reset has to run first; run last, it would wipe the resources path set below.
        FilesTest::SetUp();
        fs::create_directories(folder / "resources" / "legal");
        Files::SetResourcesPath(folder / "resources");
    }
};

TEST_F(TextResourceTest, LoadsNameDotTxtFromTheResourcesFolder) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined,
    // "\xBF1" would be read as one escape that is too large for a char.
    putBytes(folder / "resources" / "version.txt",
             "\xEF\xBB\xBF"
             "1.4.2");
    putBytes(folder / "resources" / "legal" / "terms.txt", "<p>Terms</p>");
    std::string text;
    ASSERT_TRUE(Files::TryLoadTextResource("version", text));
    EXPECT_EQ(text, "1.4.2");
    ASSERT_TRUE(Files::TryLoadTextResource("legal/terms", text));
    EXPECT_EQ(text, "<p>Terms</p>");
}

TEST_F(TextResourceTest, AMissingResourceIsFalseWithoutALog) {
    std::string text = "kept";
    EXPECT_FALSE(Files::TryLoadTextResource("privacy", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(world.Logs().Entries().empty());
}

TEST_F(TextResourceTest, ANameThatEscapesTheFolderIsRefused) {
    // This is the very file that "../secret" would reach from the resources folder, so the false
    // result comes from the refusal and not from a missing file.
    putBytes(folder / "secret.txt", "do not read");
    std::string text;
    EXPECT_FALSE(Files::TryLoadTextResource("../secret", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "../secret"));
}

TEST_F(TextResourceTest, AnUnreadableResourceIsLogged) {
    // A folder under the resource's file name exists but cannot be read as text. That is logged as
    // an error, whereas a missing resource is silent and a refused name is a warning.
    fs::create_directory(folder / "resources" / "broken.txt");
    std::string text;
    EXPECT_FALSE(Files::TryLoadTextResource("broken", text));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "broken"));
}

TEST_F(FilesTest, NoResourceLoadsBeforeTheResourcesFolderIsSet) {
    // Not from the working folder either.
    putBytes(folder / "version.txt", "1.0");
    const fs::path workingFolder = fs::current_path();
    // Joined to an empty folder, "version.txt" would be a relative path, and from here it would
    // find the file just written.
    fs::current_path(folder);
    std::string text;
    const bool loaded = Files::TryLoadTextResource("version", text);
    // The working folder belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(workingFolder);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "resources folder"));
}

}  // namespace
}  // namespace engine
