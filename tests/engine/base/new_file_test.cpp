// New files: written whole under a name nothing held, never through a symbolic link, and
// nothing at all left behind (not even the hidden temporary) when the write fails part-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/base/new_file.h"
#include "engine/render/image_files.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// Calls the file writers on a scratch folder and then inspects the disk itself, not just the
// returned status. WriteNewFile and WriteNewNumberedFile must refuse or step past a taken name,
// WriteFileBytes must replace what is there, and MakeRealFolder must not accept a link as a
// folder. The fixture puts a file outside the target folder as a witness: if a write follows a
// link, its contents change. Listing the target folder afterwards shows any temporary left behind.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Follows links, and gives an empty string for a file that cannot be opened, so expected contents
// here should not be empty.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// symlink_status looks at the name itself; is_regular_file on the bare path would also be true for
// a link to a regular file.
bool IsRegularFile(const fs::path& path) { return fs::is_regular_file(fs::symlink_status(path)); }

class NewFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep test processes running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("lagoon-new-file-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "outside.txt") << "keep me";
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up here instead of throwing out of
    // TearDown.
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // Every name in `folder`, hidden ones too, sorted.
  std::vector<std::string> Entries(const fs::path& folder) {
    // The iterator leaves out only "." and "..", and its order is unspecified, hence the sort
    // before comparing.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(NewFileTest, WritesTheWholeFileWithItsModeAndNothingElse) {
  // The mask is process-wide, so it is fixed for one call and put back before the first ASSERT,
  // which could return early. Under 022 an ordinary 0666 creation would give 0644, so finding 0600
  // shows that the requested mode was used.
  const mode_t old_mask = ::umask(022);
  const Status written = WriteNewFile(dir_ / "out" / "a.png", Bytes("picture"), 0600);
  ::umask(old_mask);
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(ReadText(dir_ / "out" / "a.png"), "picture");
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "out" / "a.png").c_str(), &info), 0);
  // Keeps the permission bits only; st_mode also carries the file type.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Entries(dir_ / "out"), std::vector<std::string>{"a.png"});
}

TEST_F(NewFileTest, NothingAlreadyAtTheNameIsWrittenOverOrThrough) {
  struct Case {
    const char* what;
    // Puts the obstacle at `at`; `outside` is the witness file that the link cases point to or
    // find their folder by.
    void (*place)(const fs::path& at, const fs::path& outside);
  };
  const Case cases[] = {
      {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "earlier"; }},
      {"a link to a file", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
      {"a dangling link",
       [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside.parent_path() / "nowhere", at); }},
      {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = dir_ / "out" / "taken.png";
    // Clears the previous case's obstacle. remove_all on a link removes the link and leaves its
    // target alone.
    fs::remove_all(at);
    c.place(at, dir_ / "outside.txt");
    // Taken without following links, so a link replaced by a regular file shows up as a change of
    // type.
    const fs::file_status before = fs::symlink_status(at);
    const Status written = WriteNewFile(at, Bytes("new picture"), 0644);
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find(at.string() + ": "), std::string::npos) << written.Error();
    EXPECT_EQ(fs::symlink_status(at).type(), before.type());
    EXPECT_EQ(ReadText(dir_ / "outside.txt"), "keep me");
    // Opening the dangling link for creation and following it would make this file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "nowhere")));
    EXPECT_EQ(Entries(dir_ / "out"), std::vector<std::string>{"taken.png"});  // no temporary left
    if (fs::is_regular_file(fs::symlink_status(at))) {
      EXPECT_EQ(ReadText(at), "earlier");
    }
  }
}

TEST_F(NewFileTest, ANumberedFileTakesTheFirstFreeNameADanglingLinkCountingAsTaken) {
  std::ofstream(dir_ / "out" / "shot.png") << "first";
  // A check that follows links would report shot_2.png as absent, though the name is held. The
  // first candidate has no number and the next is _2, so the write must end at shot_3.png.
  fs::create_symlink(dir_ / "nowhere", dir_ / "out" / "shot_2.png");
  const Result<fs::path> written = WriteNewNumberedFile(dir_ / "out", "shot", ".png", Bytes("third"), 0644);
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(*written, dir_ / "out" / "shot_3.png");
  EXPECT_EQ(ReadText(*written), "third");
  EXPECT_EQ(ReadText(dir_ / "out" / "shot.png"), "first");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "nowhere")));
  EXPECT_EQ(Entries(dir_ / "out"), (std::vector<std::string>{"shot.png", "shot_2.png", "shot_3.png"}));
}

TEST_F(NewFileTest, AFolderThatIsALinkIsRefusedAndNothingLandsWhereItPoints) {
  fs::create_directory_symlink(dir_ / "out", dir_ / "linked");
  const Result<fs::path> written = WriteNewNumberedFile(dir_ / "linked", "shot", ".png", Bytes("x"), 0644);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Error(), (dir_ / "linked" / "shot.png").string() + ": cannot write: its folder is a symbolic link");
  // The link points to this folder, so a file written through it would appear here.
  EXPECT_TRUE(Entries(dir_ / "out").empty());

  const Status made = MakeRealFolder(dir_ / "linked");
  EXPECT_EQ(made.Error(), (dir_ / "linked").string() + ": it is a symbolic link, not a folder");
  // The system resolves "linked/" to the folder behind the link, so the slash has to go before the
  // check. The error is the same text, without the slash.
  EXPECT_EQ(MakeRealFolder(dir_ / "linked/").Error(), made.Error());  // a trailing slash follows no link
  fs::create_symlink(dir_ / "gone", dir_ / "dangling");
  const Status dangling = MakeRealFolder(dir_ / "dangling");
  EXPECT_EQ(dangling.Error(), (dir_ / "dangling").string() + ": it is a symbolic link, not a folder");
  // Making the folder through the dangling link would have created this target.
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  EXPECT_EQ(MakeRealFolder(dir_ / "outside.txt").Error(), (dir_ / "outside.txt").string() + ": it is not a folder");
  // Neither level exists yet, so the missing parent is made as well.
  ASSERT_TRUE(MakeRealFolder(dir_ / "made" / "deep"));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir_ / "made" / "deep")));
}

// A disk filling part-way, played by a file size limit in a child process: neither the new
// file nor its temporary stays, and a replaced file keeps its old contents.
TEST_F(NewFileTest, AWriteThatFailsPartWayLeavesNothingBehind) {
  std::ofstream(dir_ / "out" / "old.png") << "the old picture";
  // 65536 bytes against a limit of 1024: a write can begin and store some bytes before it fails,
  // which is the state that needs cleaning up.
  const std::vector<uint8_t> big(64 * 1024, 'x');
  // The size limit and the ignored signal belong to the whole process, so they are set in a child
  // and end with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    const rlimit limit{1024, RLIM_INFINITY};
    // 10 cannot be confused with the count of failures, which runs from 0 to 3.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    int failures = 0;
    const Result<fs::path> numbered = WriteNewNumberedFile(dir_ / "out", "new", ".png", big, 0644);
    // Position 0 means the message starts with the path the file would have had, not with that of
    // a temporary.
    if (!numbered && numbered.Error().find((dir_ / "out" / "new.png").string() + ": cannot write: ") == 0) ++failures;
    if (!WriteNewFile(dir_ / "out" / "new2.png", big, 0644)) ++failures;
    if (!WriteFileBytes((dir_ / "out" / "old.png").string(), big)) ++failures;
    // _exit skips exit handlers and the flushing of stdio buffers copied from the parent. The
    // child makes no assertions, so its exit status carries the result.
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has meaning only after a normal exit, so a child killed by a signal is ruled
  // out first.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 3) << "each of the three writes must report its failure";
  EXPECT_EQ(Entries(dir_ / "out"), std::vector<std::string>{"old.png"});
  EXPECT_EQ(ReadText(dir_ / "out" / "old.png"), "the old picture");
}

TEST_F(NewFileTest, ReplacingAFileReplacesALinkAtItsNameNeverTheFileItPointsTo) {
  fs::create_symlink(dir_ / "outside.txt", dir_ / "out" / "sprite.png");
  const Status written = WriteFileBytes((dir_ / "out" / "sprite.png").string(), Bytes("new sprite"));
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(ReadText(dir_ / "outside.txt"), "keep me");
  // The name must now hold a file of its own; reading the text alone would also succeed through a
  // link.
  EXPECT_TRUE(IsRegularFile(dir_ / "out" / "sprite.png"));
  EXPECT_EQ(ReadText(dir_ / "out" / "sprite.png"), "new sprite");
  // Replacing a plain file is what it is for.
  ASSERT_TRUE(WriteFileBytes((dir_ / "out" / "sprite.png").string(), Bytes("newer")));
  EXPECT_EQ(ReadText(dir_ / "out" / "sprite.png"), "newer");
  // Neither replacement may leave a temporary beside the file.
  EXPECT_EQ(Entries(dir_ / "out"), std::vector<std::string>{"sprite.png"});
}

}  // namespace
}  // namespace lagoon
