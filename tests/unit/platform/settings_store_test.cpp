/*
 * Tests SettingsStore, which keeps each title's settings in an INI-style file,
 * <folder>/<title>/settings.ini, read with get and written with save. The Settings fixture builds
 * the store on the config folder of TemporaryUserFolders and writes raw bytes to that file. Tests
 * can therefore start from any content and compare the exact bytes afterwards. The cases cover the
 * XDG lookup of the folder, exact round trips, editing in place without disturbing other lines,
 * damaged files, saves racing from several threads, locked or unreadable folders, refused names
 * and values, and paths that are not regular files.
 */
#include "platform/settings_store.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "support/errors.h"
#include "support/user_folders.h"

namespace tkw::testing {
namespace {

using platform::SettingsStore;
using namespace std::string_literals;

struct Settings : ::testing::Test {
  // For the title tkwocx the file is config/tkwocx/settings.ini, and every save here that checks
  // bytes uses that title.
  std::filesystem::path file() const { return folders.config / "tkwocx" / "settings.ini"; }
  void write(const std::string& bytes) {
    std::filesystem::create_directories(file().parent_path());
    // Binary mode writes CRLF and NUL bytes exactly as given.
    std::ofstream(file(), std::ios::binary) << bytes;
  }

  // Declared before store, so folders.config exists when store is built from it.
  TemporaryUserFolders folders;
  SettingsStore store{folders.config};
};

TEST_F(Settings, ForTheUserUnderTheXdgConfigurationFolder) {
  // for_user finds the same config folder the fixture uses.
  EXPECT_EQ(SettingsStore::for_user().folder(), folders.config);
  ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
  // A relative XDG_CONFIG_HOME is ignored in favour of $HOME/.config, checked only when HOME is
  // absolute.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(SettingsStore::for_user().folder(), std::filesystem::path(home) / ".config");
  }
  ::unsetenv("XDG_CONFIG_HOME");
  // HOME is copied before it is unset, since the pointer from getenv need not stay valid once the
  // environment changes.
  const std::string saved_home = home ? home : "";
  ::unsetenv("HOME");
  // With neither variable there is no folder at all, shown as nullopt rather than a guessed path.
  EXPECT_EQ(SettingsStore::for_user().folder(), std::nullopt);
  // HOME is put back for the tests that follow.
  if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(Settings, AbsentUntilSavedThenExactlyAsSaved) {
  // With no file yet, get answers nullopt rather than failing.
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), std::nullopt);
  store.save("tkwocx", "form1", "form1_caption", "0@1@0@9@0");
  // A first save creates the folder and a file holding just the section header and key=value, each
  // line ending in LF.
  EXPECT_EQ(file_bytes(file()), "[form1]\nform1_caption=0@1@0@9@0\n");
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), "0@1@0@9@0");
  // Empty values, spaces at both ends, = and ; inside a value, and non-ASCII text all come back
  // byte for byte. Values are neither trimmed nor cut at a later = or ;.
  for (const char* value : {"", " padded = ;not a comment ", "a=b", "中文"}) {
    store.save("tkwocx", "form1", "form1_caption", value);
    EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), value);
  }
  // The created folder gets owner-only permissions, mode 0700.
  EXPECT_EQ(std::filesystem::status(file().parent_path()).permissions(),
            std::filesystem::perms::owner_all);
}

TEST_F(Settings, OtherLinesStayAsTheyWere) {
  write(
      "; kept\r\n[other]\nform1_caption=other\n[form1]\nx=1\nform1_caption=old\ny=2\n[form1]\n"
      "z=3");
  // The form1_caption under [other] is ignored and the one under the first [form1] is found. z
  // lives in the second [form1], so a repeated section is searched as well.
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), "old");
  EXPECT_EQ(store.get("tkwocx", "form1", "z"), "3");
  store.save("tkwocx", "form1", "form1_caption", "new");
  // A new key goes right after the first [form1] header, before x=1.
  store.save("tkwocx", "form1", "w", "4");
  // A section that does not exist yet is appended at the end.
  store.save("tkwocx", "third", "k", "v");
  // Traced through the expected bytes: the CRLF comment line stays CRLF, old becomes new in place,
  // w=4 lands under the first [form1], the last line z=3 gains its missing newline, and [third]
  // follows it.
  EXPECT_EQ(file_bytes(file()),
            "; kept\r\n[other]\nform1_caption=other\n[form1]\nw=4\nx=1\nform1_caption=new\ny=2\n"
            "[form1]\nz=3\n[third]\nk=v\n");
  EXPECT_EQ(store.get("tkwocx", "other", "form1_caption"), "other");
}

TEST_F(Settings, ADamagedFileHoldsNothingAndCanBeSavedOver) {
  // None of these lines is a valid [form1] entry: a NUL, a 0xff byte, an unclosed header, a key
  // without =, a key with a leading space, an empty key and an empty header.
  write("\0\xff[form1\nform1_caption\n form1_caption=1\n=2\n[]\n"s);
  // The damaged content yields no value and throws no error.
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), std::nullopt);
  // A save over the damaged file succeeds, and its value reads back.
  store.save("tkwocx", "form1", "form1_caption", "v");
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), "v");
  // With CRLF line ends, the CR belongs to neither the header nor the value.
  write("[form1]\r\nform1_caption=1@2@3@4@5\r\n");
  EXPECT_EQ(store.get("tkwocx", "form1", "form1_caption"), "1@2@3@4@5");
}

// Saves from several threads at once, as from several processes of one user: every save goes
// through, the file holds one of them whole, and no temporary file is left behind.
TEST_F(Settings, SavesAtTheSameTimeAllGoThrough) {
  // Three threads, 150 saves each, all of the same key with different values.
  constexpr int saves_each = 150;
  const std::vector<std::string> values{"0@1@0@9@0", "1@4@2@5@7", "1@0@9@27@31"};
  std::atomic<int> failed{0};
  std::vector<std::thread> savers;
  for (const std::string& value : values) {
    savers.emplace_back([&, value] {
      // Each thread has its own store, sharing only the folder and file, as separate processes
      // would.
      SettingsStore own{folders.config};
      for (int i = 0; i < saves_each; ++i) {
        // error_of yields a kind only when the save threw, so failed counts every save that did.
        if (error_of([&] { own.save("tkwocx", "form1", "form1_caption", value); })) ++failed;
      }
    });
  }
  for (std::thread& saver : savers)
    saver.join();
  EXPECT_EQ(failed, 0);
  // The file holds exactly one of the values, whole: no save left a mix of two.
  EXPECT_THAT(file_bytes(file()),
              ::testing::Optional(::testing::AnyOf("[form1]\nform1_caption=0@1@0@9@0\n",
                                                   "[form1]\nform1_caption=1@4@2@5@7\n",
                                                   "[form1]\nform1_caption=1@0@9@27@31\n")));
  // No temporary file or lock file is left in the folder.
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"config", "config/tkwocx", "config/tkwocx/settings.ini"}));
}

// A file of the user's own beside the setting is no temporary file of a save.
TEST_F(Settings, TheUsersOwnFileBesideTheSettingIsKept) {
  write("[form1]\nform1_caption=0@1@0@9@0\n");
  // The backup's name is the file's name with a leading dot, but it lacks the temporary mark.
  std::ofstream(file().parent_path() / ".settings.ini.backup") << "[form1]\nform1_caption=old\n";
  store.save("tkwocx", "form1", "form1_caption", "1@4@2@5@7");
  // It keeps its bytes after the save.
  EXPECT_EQ(file_bytes(file().parent_path() / ".settings.ini.backup"),
            "[form1]\nform1_caption=old\n");
  EXPECT_EQ(file_bytes(file()), "[form1]\nform1_caption=1@4@2@5@7\n");
}

// A backup or sync tool, or a script under `flock DIR`, may lock the setting's folder for as long
// as it likes: a save neither waits for that lock nor fails because of it.
TEST_F(Settings, AnotherLockOnTheFolderHoldsNoSaveUp) {
  write("[form1]\nform1_caption=0@1@0@9@0\n");
  const int held = ::open(file().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // The test itself holds an exclusive flock on the folder for the whole save.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::future<std::optional<ErrorKind>> save = std::async(std::launch::async, [&] {
    return error_of([&] { store.save("tkwocx", "form1", "form1_caption", "1@4@2@5@7"); });
  });
  // The lock is released only after this wait and before get(). A future from std::async blocks in
  // get() and in its destructor until the task ends, so a save stuck on the lock would otherwise
  // hang the test.
  const bool completed = save.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  ::close(held);  // lets a save that waits for the lock end
  EXPECT_TRUE(completed) << "the save waited for the folder's lock";
  EXPECT_EQ(save.get(), std::nullopt);
  EXPECT_EQ(file_bytes(file()), "[form1]\nform1_caption=1@4@2@5@7\n");
}

// Writing and renaming in a folder take only write and search permission: a folder of mode 0300
// is saved into by its owner, who may not list it. The save runs in a child as that owner; a child
// of root drops to another user, whom the permissions bind.
TEST_F(Settings, AFolderThatCannotBeReadIsSavedInto) {
  // The user the child drops to when the test runs as root; without root the child stays the
  // test's own user, who owns the folder.
  constexpr uid_t owner = 65534;
  write("; kept\n[form1]\nform1_caption=0@1@0@9@0\n");
  const std::filesystem::path folder = file().parent_path();
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    // The temporary root gets search permission for others, so the dropped user can reach the
    // folder beneath it.
    ASSERT_EQ(::chmod(folders.root.c_str(), 0711), 0);
    // The folder is handed to that user, so the owner bits of the 0300 mode below apply to them.
    ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
  }
  // 0300 gives the owner write and search but not read: files can be created and renamed inside,
  // but the folder cannot be listed.
  ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Supplementary groups go first and the user ID last, since once the user ID is dropped the
    // group IDs can no longer be changed.
    const bool dropped =
        !as_root || (::setgroups(0, nullptr) == 0 && ::setresgid(owner, owner, owner) == 0 &&
                     ::setresuid(owner, owner, owner) == 0);
    if (!dropped) ::_exit(2);
    // If the folder can still be opened for reading, the unreadable case is not being tested, and
    // exit code 3 reports that.
    if (::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) >= 0) ::_exit(3);
    // saved becomes true only if save returned. The child leaves through _exit, so it never
    // returns into the test runner to run further tests or a second fixture cleanup.
    bool saved = false;
    try {
      // The child's copy of store, made by fork, performs the save.
      store.save("tkwocx", "form1", "form1_caption", "1@4@2@5@7");
      saved = true;
    } catch (...) {
    }
    ::_exit(saved ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The mode is restored before any ASSERT can return early, so the checks below can list the
  // folder.
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // Exit codes: 2 means the drop failed, 3 means the folder was readable, 1 means the save threw.
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not become user " << owner;
  ASSERT_NE(WEXITSTATUS(status), 3) << "the folder could be read: the case is not made";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
  // The ; kept line survived, so the save read the existing file although it could not list the
  // folder.
  EXPECT_EQ(file_bytes(file()), "; kept\n[form1]\nform1_caption=1@4@2@5@7\n");
  EXPECT_EQ(folders.entries(),
            (std::vector<std::string>{"config", "config/tkwocx", "config/tkwocx/settings.ini"}));
}

TEST_F(Settings, NamesAndValuesThatCannotBeStoredAreRefused) {
  // Titles that are empty, . or .., or hold a slash; sections that are empty or hold ] or a line
  // break; keys that are empty, hold =, start with [ or hold a CR.
  const struct {
    const char* title;
    const char* section;
    const char* key;
  } names[] = {
      {"", "s", "k"},    {".", "s", "k"},   {"..", "s", "k"},   {"a/b", "s", "k"},
      {"t", "", "k"},    {"t", "a]b", "k"}, {"t", "a\nb", "k"}, {"t", "s", ""},
      {"t", "s", "a=b"}, {"t", "s", "[k"},  {"t", "s", "k\r"},
  };
  for (const auto& name : names) {
    // get refuses them just as save does, with invalid_call rather than an absent value.
    EXPECT_EQ(error_of([&] { store.get(name.title, name.section, name.key); }),
              ErrorKind::invalid_call)
        << name.title << "|" << name.section << "|" << name.key;
    EXPECT_EQ(error_of([&] { store.save(name.title, name.section, name.key, "v"); }),
              ErrorKind::invalid_call);
  }
  // Values holding LF, CR or NUL are refused; the s suffix keeps the NUL inside the string.
  for (const std::string& value : {"a\nb"s, "a\rb"s, "a\0b"s}) {
    EXPECT_EQ(error_of([&] { store.save("t", "s", "k", value); }), ErrorKind::invalid_call);
  }
  // Every refusal happens before anything is created on disk.
  EXPECT_TRUE(folders.entries().empty());
}

TEST_F(Settings, WithoutAFolderNothingIsStored) {
  // A store built with no folder, as for_user gives when neither variable is set.
  SettingsStore nowhere{std::nullopt};
  // get then reads as if nothing had been saved, but save fails with file_io.
  EXPECT_EQ(nowhere.get("tkwocx", "form1", "form1_caption"), std::nullopt);
  EXPECT_EQ(error_of([&] { nowhere.save("tkwocx", "form1", "form1_caption", "v"); }),
            ErrorKind::file_io);
}

TEST_F(Settings, AnUnreadableFileIsAnErrorNotAnAbsentValue) {
  // A folder in the file's place makes both get and save fail with file_io instead of reading as
  // empty.
  std::filesystem::create_directories(file());
  EXPECT_EQ(error_of([&] { store.get("tkwocx", "form1", "form1_caption"); }), ErrorKind::file_io);
  EXPECT_EQ(error_of([&] { store.save("tkwocx", "form1", "form1_caption", "v"); }),
            ErrorKind::file_io);
  std::filesystem::remove(file());
  // A FIFO with no writer in the file's place must fail get with file_io, where a plain open for
  // reading would block.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(error_of([&] { store.get("tkwocx", "form1", "form1_caption"); }), ErrorKind::file_io)
      << "a pipe in the file's place neither hangs nor counts as a file";
}

}  // namespace
}  // namespace tkw::testing
