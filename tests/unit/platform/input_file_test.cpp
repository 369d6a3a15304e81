/*
 * Tests InputFile, a std::streambuf that open() builds from a path and that is read through a
 * std::istream. One test reads a file back whole. The other checks that a missing path fails at
 * open(), while a directory fails only at the first read, both as file_io errors carrying the
 * system's reason.
 */
#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <istream>
#include <iterator>

#include "platform/error.h"
#include "support/errors.h"
#include "support/user_folders.h"

namespace tkw::testing {
namespace {

TEST(InputFile, ReadsAFileToItsEnd) {
  TemporaryUserFolders folders;
  std::filesystem::create_directories(folders.data);
  const std::filesystem::path file = folders.data / "script.jsonl";
  // A 100000-byte middle line and a last line without a newline check that no byte is lost or
  // added, however the reads are split.
  const std::string text = "one\n" + std::string(100000, 'x') + "\ntwo";
  std::ofstream(file, std::ios::binary) << text;
  const std::unique_ptr<platform::InputFile> input = platform::InputFile::open(file);
  std::istream in(input.get());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST(InputFile, AFileThatCannotBeOpenedOrReadThrowsTheReason) {
  TemporaryUserFolders folders;
  EXPECT_EQ(error_of([&] { platform::InputFile::open(folders.root / "missing"); }),
            ErrorKind::file_io);
  // Opening a directory succeeds; the failure comes when sgetc() first asks for data, and its
  // message is the system's text for EISDIR.
  const std::unique_ptr<platform::InputFile> folder = platform::InputFile::open(folders.root);
  const std::optional<Error> error = error_thrown_by([&] { folder->sgetc(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::file_io);
  EXPECT_STREQ(error->what(), "Is a directory");
}

}  // namespace
}  // namespace tkw::testing
