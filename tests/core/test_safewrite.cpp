// Replacing a file: the old one survives every failure, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "callhooks.h"
#include "core/FData.h"
#include "core/safewrite.h"
#include "oddfiles.h"
#include "syncrecorder.h"
#include "testutil.h"
#include "writefail.h"

namespace {

// What fsync was asked to flush while a test watched one target file: the flushed file's path,
// its bytes, and the target's bytes at that moment.
struct TFlushSeen {
    std::string file, fileBytes, targetBytes;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

namespace quorlet {
namespace {

namespace fs = std::filesystem;

class SafeWriteTest : public test::EngineTest {};

int EntryCount(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

TEST_F(SafeWriteTest, ReplacesTheFileAndLeavesNothingElse) {
    const std::string path = Home() + "a.dat";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    ASSERT_TRUE(SafeWriteFile(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(Read(path), std::string("new\0bytes", 9));
    EXPECT_EQ(EntryCount(Home()), 1);
}

TEST_F(SafeWriteTest, KeepsTheOldRightsOfAReplacedFile) {
    const std::string path = Home() + "a.dat";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(SafeWriteFile(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeWriteTest, AFailureKeepsTheOldFileAndSaysWhy) {
    // A folder in the target's place is refused before anything is written.
    const std::string path = Home() + "taken";
    fs::create_directories(path + "/inside");
    std::string error;
    EXPECT_FALSE(SafeWriteFile(path, "data", &error));
    EXPECT_NE(error.find("a folder, not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(EntryCount(Home()), 1);

    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(SafeWriteFile(Home() + "missing/x.dat", "data", &error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    EXPECT_FALSE(SafeWriteFile(Home(), "data", &error));
}

// A power loss just after the rename could leave a torn or empty file in place of the old one:
// the temporary must be on the disk, whole, while the target still holds its old bytes.
TEST_F(SafeWriteTest, TheTemporaryIsFlushedToTheDiskBeforeItReplacesTheFile) {
    const std::string path = Home() + "a.dat";
    const std::string source = Home() + "source.bin";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    std::ofstream(source, std::ios::binary) << "copied";
    const struct {
        const char* name;
        std::function<bool()> write;
        const char* before;
        const char* after;
    } cases[] = {
        {"bytes", [&] { return SafeWriteFile(path, "new bytes"); }, "old", "new bytes"},
        {"a copy", [&] { return SafeCopyFile(source, path); }, "new bytes", "copied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TFlushSeen> flushes;
        test::BeforeFsync() = [&](const std::string& file) {
            struct stat st {};
            if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                flushes.push_back({file, Read(file), Read(path)});
        };
        const bool written = c.write();
        test::BeforeFsync() = nullptr;
        ASSERT_TRUE(written);
        EXPECT_EQ(Read(path), c.after);
        const auto temporary = std::find_if(flushes.begin(), flushes.end(), [](const TFlushSeen& f) {
            const std::string name = fs::path(f.file).filename().string();
            return IsSafeWriteTempName(name) && name.rfind(".a.dat.", 0) == 0;
        });
        ASSERT_NE(temporary, flushes.end()) << "the temporary was not flushed";
        EXPECT_EQ(temporary->fileBytes, c.after);
        EXPECT_EQ(temporary->targetBytes, c.before) << "flushed only after the rename";
    }
}

// A stream of pieces larger than the writer's buffer arrives whole and in order, and the target
// keeps its old bytes until the commit renames the new file over it.
TEST_F(SafeWriteTest, AStreamReplacesTheFileOnlyAtItsCommit) {
    const std::string path = Home() + "big.html";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    std::string expected;
    {
        TSafeFileWriter writer(path);
        for (int i = 0; i < 40000; ++i) {
            const std::string piece = "<tr>" + std::to_string(i) + "</tr>\n";
            if (i % 2) {
                writer.Write(piece);
            } else {
                char* room = writer.Extend(piece.size());
                std::copy(piece.begin(), piece.end(), room);
            }
            expected += piece;
        }
        const std::string large(3 << 20, 'x'); // past the buffer at once
        writer.Write(large);
        expected += large;
        EXPECT_EQ(Read(path), "old");
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(EntryCount(Home()), 1);
}

TEST_F(SafeWriteTest, AStreamEndedWithoutCommitLeavesTheOldFileAndNoTemporary) {
    const std::string path = Home() + "a.csv";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    {
        TSafeFileWriter writer(path);
        writer.Write(std::string(2 << 20, 'y'));
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(EntryCount(Home()), 1);

    std::string error;
    TSafeFileWriter nowhere(Home() + "missing/x.csv");
    nowhere.Write("data");
    EXPECT_FALSE(nowhere.Commit(&error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
}

// Every temporary the writer makes carries the hidden prefix and the suffix by which the start
// finds the ones a kill left; a player's file never looks like one.
TEST_F(SafeWriteTest, TemporaryNamesAreRecognisableAndNoOtherNameIs) {
    const std::string path = Home() + "stats.dat";
    EXPECT_EQ(SafeWriteTempPrefix(path), Home() + ".stats.dat.");
    struct TCase {
        const char* name;
        bool temporary;
    };
    const TCase cases[] = {
        {".stats.dat.Ab12Cd.quorlet-tmp", true},
        {".x.000000.quorlet-tmp", true},
        {".stats.dat.tmp.abc123", true}, // the name earlier versions gave
        {"stats.dat.Ab12Cd.quorlet-tmp", false},
        {".stats.dat.Ab1-Cd.quorlet-tmp", false},
        {".stats.dat.Ab12C.quorlet-tmp", false},
        {"..Ab12Cd.quorlet-tmp", false},
        {".quorlet-tmp", false},
        {".stats.dat.tmp.abc1234", false},
        {".stats.dat.tmp.abc12", false},
        {"stats.dat.tmp.abc123", false},
        {"stats.dat", false},
        {"my.tmp", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsSafeWriteTempName(c.name), c.temporary) << c.name;

    // A long name is cut in its temporary's name, which stays within a file name's 255 bytes.
    const std::string longName(250, 'n');
    ASSERT_TRUE(SafeWriteFile(Home() + longName, "ok"));
    const std::string temp = SafeWriteTempPrefix(longName) + "Ab12Cd" + std::string(kSafeWriteTempSuffix);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_TRUE(IsSafeWriteTempName(temp));
}

// A rename needs only the folder's write right: a file the player made read-only was replaced
// without a word. Root may write any file, so the rule reads the permission bits.
TEST_F(SafeWriteTest, AReadOnlyFileIsNotReplaced) {
    const std::string path = Home() + "a.dat";
    ASSERT_TRUE(SafeWriteFile(path, "old"));
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        ::chmod(path.c_str(), mode);
        EXPECT_TRUE(IsWriteProtected(path));
        std::string error;
        EXPECT_FALSE(SafeWriteFile(path, "new", &error));
        EXPECT_NE(error.find("read-only"), std::string::npos) << error;
        EXPECT_EQ(Read(path), "old");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        EXPECT_EQ(EntryCount(Home()), 1);
    }
    ::chmod(path.c_str(), 0200);
    EXPECT_FALSE(IsWriteProtected(path));
    EXPECT_TRUE(SafeWriteFile(path, "new"));
    EXPECT_FALSE(IsWriteProtected(Home() + "missing.dat"));
    EXPECT_FALSE(IsWriteProtected(Home()));
}

// A symbolic link was replaced by a plain file at the next save: the file it names never
// changed. The file is written where the link points, and the link stays.
TEST_F(SafeWriteTest, AWriteThroughALinkReplacesTheFileItNames) {
    fs::create_directories(Home() + "elsewhere");
    const std::string real = Home() + "elsewhere/real.dat";
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0640);
    fs::create_symlink("elsewhere/real.dat", Home() + "first");
    fs::create_symlink(Home() + "first", Home() + "a.dat"); // a chain, absolute then relative
    ASSERT_TRUE(SafeWriteFile(Home() + "a.dat", "new"));
    EXPECT_TRUE(fs::is_symlink(Home() + "a.dat"));
    EXPECT_TRUE(fs::is_symlink(Home() + "first"));
    EXPECT_EQ(Read(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(Home()), 3);
    EXPECT_EQ(EntryCount(Home() + "elsewhere"), 1) << "the temporary was renamed beside the target";

    // A link to nothing yet makes the file it names; a read-only target is refused as any.
    fs::create_symlink("elsewhere/new.dat", Home() + "b.dat");
    ASSERT_TRUE(SafeWriteFile(Home() + "b.dat", "made"));
    EXPECT_EQ(Read(Home() + "elsewhere/new.dat"), "made");
    ::chmod(real.c_str(), 0444);
    EXPECT_FALSE(SafeWriteFile(Home() + "a.dat", "again"));
    EXPECT_EQ(Read(real), "new");
    // A loop of links is refused, and nothing is left behind.
    fs::create_symlink("loop2", Home() + "loop1");
    fs::create_symlink("loop1", Home() + "loop2");
    std::string error;
    EXPECT_FALSE(SafeWriteFile(Home() + "loop1", "x", &error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(Home() + "loop1"));
}

bool HasTemporary(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (IsSafeWriteTempName(e.path().filename().string())) return true;
    return false;
}

// A link to a device or fifo was followed and the node renamed over: run as root, a link to
// /dev/null in a log's place replaced the system's null device. A write follows a link only to
// a regular file or to nothing; any other node, and every link to it, stays as it was.
TEST_F(SafeWriteTest, ANodeThatIsNoRegularFileIsNeverReplaced) {
    fs::create_directories(Home() + "nodes");
    const std::string node = Home() + "nodes/node";
    for (const test::TOddNode& kind : test::OddNodes()) {
        for (const int links : {0, 1, 2}) {
            SCOPED_TRACE(std::string(kind.what) + " behind " + std::to_string(links) + " links");
            fs::remove_all(node);
            for (const char* name : {"a.dat", "first"})
                fs::remove(Home() + name);
            const std::string at = links ? node : Home() + "a.dat";
            if (!kind.make(at)) continue; // a device needs root
            if (links == 1) fs::create_symlink("nodes/node", Home() + "a.dat");
            if (links == 2) {
                fs::create_symlink(node, Home() + "first");
                fs::create_symlink("first", Home() + "a.dat");
            }
            const test::TNodeId before = test::NodeId(at), link = test::NodeId(Home() + "a.dat");
            std::string error;
            EXPECT_FALSE(SafeWriteFile(Home() + "a.dat", "new", &error));
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
            EXPECT_EQ(test::NodeId(at), before);
            EXPECT_EQ(test::NodeId(Home() + "a.dat"), link);
            EXPECT_FALSE(HasTemporary(Home()));
            EXPECT_FALSE(HasTemporary(Home() + "nodes"));
        }
    }
    // A node put in the file's place while a long stream is written is not replaced at the end.
    fs::remove(Home() + "a.dat");
    TSafeFileWriter writer(Home() + "a.dat");
    writer.Write("new");
    ASSERT_EQ(::mkfifo((Home() + "a.dat").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(writer.Commit(&error));
    EXPECT_NE(error.find("a fifo, not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(Home() + "a.dat"));
}

// Folders made for the program's files lost their names in a power loss, and the files in them
// with them: each new folder's entry is written to the disk, from the top down.
TEST_F(SafeWriteTest, EveryFolderMadeIsPutOnTheDisk) {
    const std::string home = Home().substr(0, Home().size() - 1);
    test::SyncedPaths().clear();
    EXPECT_TRUE(MakeFolders(Home() + "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(Home() + "a/b/c"));
    EXPECT_EQ(test::SyncedPaths(), (std::vector<std::string>{home, home + "/a", home + "/a/b"}));
    test::SyncedPaths().clear();
    EXPECT_TRUE(MakeFolders(Home() + "a/b/c"));
    EXPECT_TRUE(test::SyncedPaths().empty()) << "nothing new";

    std::ofstream(Home() + "file") << "x";
    std::string error;
    EXPECT_FALSE(MakeFolders(Home() + "file", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    EXPECT_FALSE(MakeFolders(Home() + "file/below", &error));
    EXPECT_NE(error.find("file/below"), std::string::npos) << error;
}

// A folder that could not be synced after a save was passed over in silence, and the save said
// it had worked: a power loss could still undo the new name. The file is saved; the folder is
// said in the log, or, for a writer off the window's thread, handed to the caller to log.
TEST_F(SafeWriteTest, AFolderThatCannotBeSyncedIsSaid) {
    DebugWindowOn = 1;
    const std::string home = Home().substr(0, Home().size() - 1);
    test::FailingFsyncPath() = home;
    std::string unsynced;
    const bool logged = SafeWriteFile(Home() + "a.dat", "new");
    TSafeFileWriter writer(Home() + "b.dat");
    writer.Write("new");
    const bool handed = writer.Commit(nullptr, &unsynced);
    test::FailingFsyncPath().clear();
    EXPECT_TRUE(logged);
    EXPECT_TRUE(handed);
    EXPECT_EQ(Read(Home() + "a.dat"), "new");
    const std::string line = "folder not written to the disk: " + home + ": ";
    ASSERT_EQ(DebugLogLines.size(), 1u);
    EXPECT_NE(DebugLogLines[0].find("#" + line), std::string::npos) << DebugLogLines[0];
    EXPECT_EQ(unsynced.rfind(line, 0), 0u) << unsynced;
}

TEST_F(SafeWriteTest, ACopyIsStreamedWholeAndRefusesWhatIsNoRegularFile) {
    const std::string source = Home() + "source.dat";
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 7 + i / 256);
    std::ofstream(source, std::ios::binary) << bytes;
    ASSERT_TRUE(SafeCopyFile(source, Home() + "copy.dat"));
    EXPECT_EQ(Read(Home() + "copy.dat"), bytes);
    ASSERT_TRUE(SafeCopyFile(source, Home() + "copy.dat")) << "an older copy is replaced";
    EXPECT_EQ(EntryCount(Home()), 2);

    ASSERT_EQ(::mkfifo((Home() + "fifo").c_str(), 0600), 0);
    fs::create_directories(Home() + "folder");
    for (const std::string& what :
         {Home() + "fifo", Home() + "folder", std::string("/dev/zero"), Home() + "none"}) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(SafeCopyFile(what, Home() + "out.dat", &error));
        EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(Home() + "out.dat"));
    }
    // A full disk keeps the old copy and leaves no temporary.
    std::ofstream(Home() + "kept.dat") << "kept";
    {
        test::TFileSizeLimit full(1000);
        EXPECT_FALSE(SafeCopyFile(source, Home() + "kept.dat"));
    }
    EXPECT_EQ(Read(Home() + "kept.dat"), "kept");
    for (const auto& e : fs::directory_iterator(Home()))
        EXPECT_FALSE(IsSafeWriteTempName(e.path().filename().string())) << e.path();
}

// Where the kernel cannot copy between the two files (another file system: EXDEV), the copy
// goes through a buffer: each piece of data must land where it stood, after the holes of a
// sparse file too, or the copy is no copy.
TEST_F(SafeWriteTest, ASparseFileIsCopiedByteForByteByTheKernelOrThroughABuffer) {
    const std::string source = Home() + "sparse.dat";
    {
        const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // A hole first, data, a hole, data, and a hole at the end.
        for (const off_t at : {off_t{1} << 20, off_t{3} << 20})
            ASSERT_EQ(::pwrite(fd, "damaged", 7, at), 7);
        ASSERT_EQ(::ftruncate(fd, off_t{5} << 20), 0);
        ::close(fd);
    }
    const std::string bytes = Read(source);
    for (const int error : {0, EXDEV}) {
        SCOPED_TRACE(error ? "through a buffer" : "by the kernel");
        test::CopyRangeError() = error;
        std::string why;
        const bool copied = SafeCopyFile(source, Home() + "copy.dat", &why);
        test::CopyRangeError() = 0;
        ASSERT_TRUE(copied) << why;
        EXPECT_TRUE(Read(Home() + "copy.dat") == bytes) << "not the same bytes";
    }
}

// The copy of a damaged history ran on after the program ended, in pieces of up to a gigabyte.
// Asked to stop, a copy ends before its next piece of at most 64 MiB, replaces nothing and
// leaves no temporary.
TEST_F(SafeWriteTest, AStoppedCopyEndsWithinAPieceAndLeavesNoTrace) {
    constexpr std::size_t kPiece = std::size_t{64} << 20;
    const std::string source = Home() + "source.dat";
    {
        const std::string block(std::size_t{1} << 20, 'q');
        std::ofstream out(source, std::ios::binary);
        for (std::size_t written = 0; written <= kPiece; written += block.size())
            out << block;
    }
    const std::string target = Home() + "kept.dat";
    std::ofstream(target) << "kept";
    std::atomic<bool> stop{false};
    std::vector<std::size_t> asked;
    // Asked while the first piece is copied.
    test::BeforeCopyRange() = [&](std::size_t length) {
        asked.push_back(length);
        stop = true;
    };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    std::string error;
    {
        TSafeFileWriter writer(target);
        writer.WriteFrom(in, &stop);
        EXPECT_FALSE(writer.Commit(&error));
    }
    ::close(in);
    test::BeforeCopyRange() = nullptr;
    EXPECT_NE(error.find("stopped"), std::string::npos) << error;
    ASSERT_EQ(asked.size(), 1u) << "copied on after the stop";
    EXPECT_LE(asked[0], kPiece);
    EXPECT_EQ(Read(target), "kept");
    EXPECT_EQ(EntryCount(Home()), 2);
}

} // namespace
} // namespace quorlet
