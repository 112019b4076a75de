#include "core/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempDir.h"

TEST(Files, WriteAtomicReplacesAndLeavesNoTemporary) {
  support::TempDir dir("files");
  auto target = dir.Path() / "a.xml";
  ASSERT_TRUE(files::WriteAtomic(target, "old"));
  ASSERT_TRUE(files::WriteAtomic(target, "new content"));
  EXPECT_EQ(dir.Read("a.xml"), "new content");
  EXPECT_FALSE(std::filesystem::exists(files::TemporaryPathFor(target)));
  EXPECT_EQ(files::TemporaryPathFor(target).filename(), "a.xml.tmp");
}

TEST(Files, FailedWriteKeepsTheOldFile) {
  support::TempDir dir("files");
  auto target = dir.Path() / "keep.txt";
  ASSERT_TRUE(files::WriteAtomic(target, "precious"));
  // A folder where the temporary file should go makes the write fail before the rename.
  std::filesystem::create_directory(files::TemporaryPathFor(target));
  EXPECT_FALSE(files::WriteAtomic(target, "lost?"));
  EXPECT_EQ(dir.Read("keep.txt"), "precious");
  EXPECT_FALSE(files::WriteAtomic(dir.Path() / "no" / "such" / "folder.txt", "x"));
}

TEST(Files, PrivateModeAndBoundedRead) {
  support::TempDir dir("files");
  auto target = dir.Path() / "options.xml";
  ASSERT_TRUE(files::WriteAtomic(target, "secret", "Test", files::c_mode_private));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string out;
  EXPECT_TRUE(files::ReadAll(target, out));
  EXPECT_EQ(out, "secret");
  EXPECT_FALSE(files::ReadAll(target, out, 3));
  EXPECT_FALSE(files::ReadAll(dir.Path() / "missing", out));
}
