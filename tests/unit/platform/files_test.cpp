/*
 * Tests the platform file helpers against throwaway XDG folders: where the user's data and
 * configuration folders come from, and how replace_file writes a file. Each test builds a
 * TemporaryUserFolders, whose config and data paths the helpers are expected to report. It then
 * checks the result on disk through file_bytes and the list of entries under the temporary root.
 * replace_file is checked for creating missing parent folders, replacing a symbolic link rather
 * than writing through it, sweeping only leftover temporary files that carry its own mark, and
 * refusing relative paths.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/error.h"
#include "support/errors.h"
#include "support/user_folders.h"

namespace tkw::testing {
namespace {

TEST(Files, XdgFoldersComeFromTheEnvironment) {
  TemporaryUserFolders folders;
  EXPECT_EQ(platform::user_config_home(), folders.config);
  EXPECT_EQ(platform::user_data_home(), folders.data);
  ::setenv("XDG_DATA_HOME", "", 1);
  // An empty XDG_DATA_HOME counts as unset, so the data folder falls back to $HOME/.local/share.
  // That is checked only when HOME is absolute, since the expected answer is not known otherwise.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(platform::user_data_home(), std::filesystem::path(home) / ".local/share");
  }
}

TEST(Files, ReplaceWritesTheWholeFileThroughARename) {
  TemporaryUserFolders folders;
  // Neither a nor b exists yet, so replace_file must create both parent folders, as the entry list
  // below confirms.
  const std::filesystem::path file = folders.data / "a" / "b" / "list.txt";
  platform::replace_file(file, "one\r\n");
  // The bytes are kept as given: a CRLF ending is not turned into LF.
  EXPECT_EQ(file_bytes(file), "one\r\n");
  // Empty content still leaves a file of zero bytes, not no file.
  platform::replace_file(file, "");
  EXPECT_EQ(file_bytes(file), "");
  // No temporary file from either save is left beside list.txt.
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"data", "data/a", "data/a/b", "data/a/b/list.txt"}));
  // read_whole_file tells an empty file, which gives an empty string, from a missing one, which
  // gives nullopt.
  EXPECT_EQ(platform::read_whole_file(file), "");
  EXPECT_EQ(platform::read_whole_file(folders.data / "missing"), std::nullopt);
}

TEST(Files, ALinkInTheFilesPlaceIsReplaced) {
  TemporaryUserFolders folders;
  const std::filesystem::path target = folders.root / "target";
  std::ofstream(target) << "keep";
  const std::filesystem::path file = folders.root / "file";
  std::filesystem::create_symlink(target, file);
  // The save renames a new file over the link itself, so the link's target keeps "keep" and the
  // name becomes a plain file.
  platform::replace_file(file, "new");
  EXPECT_EQ(file_bytes(target), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(file_bytes(file), "new");
}

// A save killed before its rename leaves its temporary file; the next save of the same file
// removes it, unless a save still running holds it. Only names with the temporary files' own mark
// are swept: every other name may be the user's, however much it looks like one.
TEST(Files, AReplacementRemovesTheTemporaryFilesOfKilledOnes) {
  TemporaryUserFolders folders;
  const std::filesystem::path folder = folders.data / "tkwocx";
  std::filesystem::create_directories(folder);
  // Only the first two are removed: each is a dot, the saved file's name, .tkw-tmp- and six
  // characters. The others differ in one way each: no mark, three or seven characters after it, a
  // trailing .old, no leading dot, or another file's name.
  for (const char* name :
       {".tkw.txt.tkw-tmp-a1B2c3", ".tkw.txt.tkw-tmp-ZZZZZZ", ".tkw.txt.a1B2c3", ".tkw.txt.backup",
        ".tkw.txt.tkw-tmp-abc", ".tkw.txt.tkw-tmp-abcdefg", ".tkw.txt.tkw-tmp-abc123.old",
        "tkw.txt.tkw-tmp-abc123", ".other.txt.tkw-tmp-abc123"}) {
    std::ofstream(folder / name) << "12";
  }
  // This folder's name fits the pattern with six characters, yet it is kept, because only files
  // are swept.
  std::filesystem::create_directory(folder / ".tkw.txt.tkw-tmp-folder");
  std::ofstream(folder / ".tkw.txt.tkw-tmp-in_use") << "3";
  // A second descriptor takes an exclusive flock on this matching name, as a save still writing
  // the file would hold it.
  const int in_use = ::open((folder / ".tkw.txt.tkw-tmp-in_use").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(in_use, 0);
  ASSERT_EQ(::flock(in_use, LOCK_EX), 0);

  // The lock is held across the whole replacement and released only after it, so the sweep meets
  // the file locked.
  platform::replace_file(folder / "tkw.txt", "456\r\n");
  ::close(in_use);
  EXPECT_EQ(file_bytes(folder / "tkw.txt"), "456\r\n");
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{
                "data", "data/tkwocx", "data/tkwocx/.other.txt.tkw-tmp-abc123",
                "data/tkwocx/.tkw.txt.a1B2c3", "data/tkwocx/.tkw.txt.backup",
                "data/tkwocx/.tkw.txt.tkw-tmp-abc", "data/tkwocx/.tkw.txt.tkw-tmp-abc123.old",
                "data/tkwocx/.tkw.txt.tkw-tmp-abcdefg", "data/tkwocx/.tkw.txt.tkw-tmp-folder",
                "data/tkwocx/.tkw.txt.tkw-tmp-in_use", "data/tkwocx/tkw.txt",
                "data/tkwocx/tkw.txt.tkw-tmp-abc123"}));
}

TEST(Files, ARelativePathIsRefused) {
  // The refusal is reported as file_io, and nothing is created relative to the working directory.
  EXPECT_EQ(error_of([] { platform::replace_file("relative.txt", "x"); }), ErrorKind::file_io);
  EXPECT_FALSE(std::filesystem::exists("relative.txt"));
}

}  // namespace
}  // namespace tkw::testing
