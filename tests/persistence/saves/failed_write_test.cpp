// A write that fails half-way keeps the old save whole and leaves no temporary file; the
// player hears of a failing save once. The writer runs in a child process whose file size
// limit lies below the new save's size, so every run fails at the same byte.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "persistence/saves/general_saver.h"
#include "platform/files.h"
#include "save_fixture.h"
#include "stored/samples.h"

namespace {

using GeneralSaver::GeneralData;

GeneralData withItems(int count) {
    GeneralData d;
    d.gradePoints = count;
    for (int i = 0; i < count; ++i) d.saveInventory->push_back(stored_samples::gun(i));
    return d;
}

class FailedWrite : public testing_support::SaveStateTest {
  protected:
    std::vector<std::uint8_t> bytes() const {
        return *platform::files::readAll((folder_ / "general.save").string());
    }
    bool temporaryLeft() const {
        for (const std::string& name : files()) {
            if (name.find(".tmp") != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(FailedWrite, AWriterStoppedAtTheFileSizeLimitLeavesTheOldSaveWhole) {
    SaveFile::write(GeneralSaver::kFileName, withItems(2));
    const auto before = bytes();
    const GeneralData big = withItems(300);
    const rlim_t limit = nrbf::toBytes(big).size() / 2;
    ASSERT_GT(limit, before.size());

    struct Case {
        const char* name;
        bool signalIgnored;  // the write fails with EFBIG; else SIGXFSZ kills the writer
    };
    for (const Case c : {Case{"write refused", true}, Case{"writer killed", false}}) {
        SCOPED_TRACE(c.name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.signalIgnored) std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            const bool wrote =
                saves::WriteOrTell(GeneralSaver::kFileName, big, saves::SaveKind::General);
            ::_exit(wrote ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (c.signalIgnored) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3);  // the failure was seen, not taken for success
            EXPECT_FALSE(temporaryLeft());
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(SaveFile::read<GeneralData>(GeneralSaver::kFileName), withItems(2));
    }
    // What a killed writer left behind goes with the next save.
    SaveFile::write(GeneralSaver::kFileName, big);
    EXPECT_FALSE(temporaryLeft());
    EXPECT_EQ(SaveFile::read<GeneralData>(GeneralSaver::kFileName), big);
}

TEST_F(FailedWrite, ThePlayerIsToldOnceUntilASaveSucceedsAgain) {
    SaveFile::write(GeneralSaver::kFileName, withItems(1));
    const auto before = bytes();
    // A folder standing where the file goes cannot be replaced.
    std::filesystem::create_directory(folder_ / "campaign.save");
    const saves::Notice failed{saves::Notice::What::WriteFailed, saves::SaveKind::Campaign};
    EXPECT_FALSE(saves::WriteOrTell("campaign.save", withItems(1), saves::SaveKind::Campaign));
    EXPECT_FALSE(saves::WriteOrTell("campaign.save", withItems(1), saves::SaveKind::Campaign));
    EXPECT_EQ(saves::TakeNotices(), std::vector<saves::Notice>{failed});

    std::filesystem::remove(folder_ / "campaign.save");
    EXPECT_TRUE(saves::WriteOrTell("campaign.save", withItems(1), saves::SaveKind::Campaign));
    std::filesystem::remove(folder_ / "campaign.save");
    std::filesystem::create_directory(folder_ / "campaign.save");
    EXPECT_FALSE(saves::WriteOrTell("campaign.save", withItems(1), saves::SaveKind::Campaign));
    EXPECT_EQ(saves::TakeNotices(), std::vector<saves::Notice>{failed});
    EXPECT_EQ(bytes(), before);  // the other save was never touched
}

}  // namespace
