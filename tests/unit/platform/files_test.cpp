#include "platform/files.h"

#include <gtest/gtest.h>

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
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(platform::user_data_home(), std::filesystem::path(home) / ".local/share");
  }
}

TEST(Files, ReplaceWritesTheWholeFileThroughARename) {
  TemporaryUserFolders folders;
  const std::filesystem::path file = folders.data / "a" / "b" / "list.txt";
  platform::replace_file(file, "one\r\n");
  EXPECT_EQ(file_bytes(file), "one\r\n");
  platform::replace_file(file, "");
  EXPECT_EQ(file_bytes(file), "");
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"data", "data/a", "data/a/b", "data/a/b/list.txt"}));
  EXPECT_EQ(platform::read_whole_file(file), "");
  EXPECT_EQ(platform::read_whole_file(folders.data / "missing"), std::nullopt);
}

TEST(Files, ALinkInTheFilesPlaceIsReplaced) {
  TemporaryUserFolders folders;
  const std::filesystem::path target = folders.root / "target";
  std::ofstream(target) << "keep";
  const std::filesystem::path file = folders.root / "file";
  std::filesystem::create_symlink(target, file);
  platform::replace_file(file, "new");
  EXPECT_EQ(file_bytes(target), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(file_bytes(file), "new");
}

TEST(Files, ARelativePathIsRefused) {
  EXPECT_EQ(error_of([] { platform::replace_file("relative.txt", "x"); }), ErrorKind::file_io);
  EXPECT_FALSE(std::filesystem::exists("relative.txt"));
}

}  // namespace
}  // namespace tkw::testing
