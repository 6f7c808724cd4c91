#include "tools/pactool/pactool_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "tests/support/temp_directory.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

using pactool::CommandOutput;
using pactool::RunCommand;

class PactoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        previous_ = rk::fnd::GetGlobalAllocatorHolder();
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        folder_.Write("data.bin", "some raw bytes");
    }
    void TearDown() override { rk::fnd::SetGlobalAllocatorHolder(previous_); }

    int Run(std::vector<std::string> args) {
        output_ = {};
        return RunCommand(args, &output_);
    }

    // Writes a plain pack with the given entries into the folder.
    void WritePack(const std::string& name, const std::vector<pactool::PacEntry>& entries) {
        std::vector<pactool::PackFile> files;
        std::string error;
        ASSERT_TRUE(pactool::BuildPackFiles(name, entries, pactool::PacOptions{}, &files, &error)) << error;
        for (const auto& file : files) ASSERT_TRUE(pactool::WriteWholeFile(folder_ / file.name, file.bytes, &error));
    }

    static pactool::PacEntry RawEntry(const std::string& name, const std::string& bytes) {
        pactool::PacEntry entry;
        entry.type = "ResRawData";
        entry.name = name;
        entry.extension = "bin";
        entry.data.assign(bytes.begin(), bytes.end());
        return entry;
    }

    test_support::TempDirectory folder_{"pactool-test-"};
    CommandOutput output_;

private:
    pactool::HeapAllocator heap_;
    rk::fnd::AllocatorHolder holder_ = &heap_;
    rk::fnd::AllocatorHolder* previous_ = nullptr;
};

TEST_F(PactoolTest, CreatedPackListsAndExtractsToTheSameBytes) {
    ASSERT_EQ(Run({"create-pac", folder_ / "out/made.pac", "--compression=deflate", folder_ / "data.bin"}), 0)
        << output_.errors;
    ASSERT_EQ(Run({"list", folder_ / "out/made.pac"}), 0) << output_.errors;
    EXPECT_NE(output_.out.find("data.bin  14 bytes"), std::string::npos) << output_.out;
    ASSERT_EQ(Run({"extract", folder_ / "out/made.pac", folder_ / "unpacked"}), 0) << output_.errors;
    EXPECT_EQ(folder_.Read("unpacked/data.bin"), "some raw bytes");
}

struct OptionCase {
    std::vector<std::string> options;  // placed between the output and the input
    const char* message;               // expected in the errors
};

class PactoolOptionTest : public PactoolTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(PactoolOptionTest, MalformedValuesAreReportedAsBadValues) {
    const OptionCase& c = GetParam();
    std::vector<std::string> args = {"create-pac", folder_ / "bad.pac"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(folder_ / "data.bin");
    EXPECT_EQ(Run(args), 1);
    EXPECT_NE(output_.errors.find(c.message), std::string::npos) << output_.errors;
    EXPECT_FALSE(folder_.Exists("bad.pac"));
}

INSTANTIATE_TEST_SUITE_P(Table, PactoolOptionTest, ::testing::Values(
    OptionCase{{"--version=abc"}, "bad value in --version=abc"},
    OptionCase{{"--version=5"}, "bad value in --version=5"},
    OptionCase{{"--splits=5000"}, "bad value in --splits=5000"},
    OptionCase{{"--splits=-1"}, "bad value in --splits=-1"},
    OptionCase{{"--chunk-size=0"}, "bad value in --chunk-size=0"},
    OptionCase{{"--chunk-size=99999999999"}, "bad value in --chunk-size=99999999999"},
    OptionCase{{"--alignment=300"}, "bad value in --alignment=300"},
    OptionCase{{"--compression=brotli"}, "bad value in --compression=brotli"},
    OptionCase{{"--splits"}, "unknown option --splits"},
    OptionCase{{"--frobnicate"}, "unknown option --frobnicate"}));

TEST_F(PactoolTest, BinaVersionAndUsageErrors) {
    EXPECT_EQ(Run({"create-bina", folder_ / "out.bina", "--version=3", folder_ / "data.bin"}), 1);
    EXPECT_NE(output_.errors.find("bad value in --version=3"), std::string::npos) << output_.errors;
    EXPECT_EQ(Run({"create-bina", folder_ / "out.bina", "--big-endian"}), 1);
    EXPECT_NE(output_.errors.find("no data file"), std::string::npos) << output_.errors;
    EXPECT_EQ(Run({"list"}), 2);
    EXPECT_NE(output_.errors.find("usage: pactool"), std::string::npos);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"unpack", "x"}), 2);
}

// Every place the tool reads a file, given a folder and an endless device.
struct InputCase {
    const char* what;
    std::vector<std::string> (*args)(const std::string& folder, const std::string& input);
};

class PactoolInputTest : public PactoolTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(PactoolInputTest, FoldersAndDevicesAreRefusedByTheirKind) {
    const InputCase& c = GetParam();
    folder_.MakeDirectory("a-folder");
    EXPECT_EQ(Run(c.args(folder_.Path(), folder_ / "a-folder")), 1) << c.what;
    EXPECT_NE(output_.errors.find("a-folder: is a folder, not a file"), std::string::npos) << output_.errors;
    EXPECT_EQ(Run(c.args(folder_.Path(), "/dev/zero")), 1) << c.what;
    EXPECT_NE(output_.errors.find("/dev/zero: is not a regular file"), std::string::npos) << output_.errors;
    EXPECT_EQ(Run(c.args(folder_.Path(), folder_ / "missing")), 1) << c.what;
    EXPECT_NE(output_.errors.find("missing: cannot be opened"), std::string::npos) << output_.errors;
}

INSTANTIATE_TEST_SUITE_P(Table, PactoolInputTest, ::testing::Values(
    InputCase{"list", [](const std::string&, const std::string& in) {
                  return std::vector<std::string>{"list", in};
              }},
    InputCase{"extract", [](const std::string& folder, const std::string& in) {
                  return std::vector<std::string>{"extract", in, folder + "/out"};
              }},
    InputCase{"create-pac input", [](const std::string& folder, const std::string& in) {
                  return std::vector<std::string>{"create-pac", folder + "/x.pac", "ResRawData=" + in};
              }},
    InputCase{"create-bina data", [](const std::string& folder, const std::string& in) {
                  return std::vector<std::string>{"create-bina", folder + "/x.bina", in};
              }},
    InputCase{"create-bina offsets", [](const std::string& folder, const std::string& in) {
                  return std::vector<std::string>{"create-bina", folder + "/x.bina", "--offsets=" + in,
                                                  folder + "/data.bin"};
              }}));

TEST_F(PactoolTest, ExtractRefusesAFolderItCannotMake) {
    WritePack("good.pac", {RawEntry("inside", "bytes")});
    // A regular file stands where the folder's parent would have to be.
    EXPECT_EQ(Run({"extract", folder_ / "good.pac", folder_ / "data.bin/sub"}), 1);
    EXPECT_NE(output_.errors.find("data.bin/sub: folder cannot be made"), std::string::npos) << output_.errors;
}

TEST_F(PactoolTest, ExtractWritesNothingForAnEntryThatLeavesTheFolder) {
    WritePack("hostile.pac", {RawEntry("harmless", "first"), RawEntry("../escaped", "second")});
    folder_.MakeDirectory("target");
    EXPECT_EQ(Run({"extract", folder_ / "hostile.pac", folder_ / "target"}), 1);
    EXPECT_NE(output_.errors.find("entry name \"../escaped\" leaves the folder"), std::string::npos)
        << output_.errors;
    EXPECT_FALSE(folder_.Exists("escaped.bin"));
    EXPECT_FALSE(folder_.Exists("target/harmless.bin"));
}

// Runs with the process's file size limit lowered, so that writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(PactoolTest, AFailedWriteKeepsTheOldFileAndReportsTheFailure) {
    const std::string old(100, 'o');
    folder_.Write("out.bin", old);
    const pactool::Bytes large(3000, 0x5A);
    std::string error;
    {
        const FileSizeLimit limit(1000);
        EXPECT_FALSE(pactool::WriteWholeFile(folder_ / "out.bin", large, &error));
    }
    EXPECT_NE(error.find("out.bin: cannot be written"), std::string::npos) << error;
    EXPECT_EQ(folder_.Read("out.bin"), old);
    EXPECT_EQ(folder_.ListNames(), "data.bin out.bin") << "no half-written file is left beside it";

    ASSERT_TRUE(pactool::WriteWholeFile(folder_ / "out.bin", large, &error)) << error;
    EXPECT_EQ(folder_.Read("out.bin"), std::string(3000, 'Z'));
}

TEST_F(PactoolTest, AFailedPackWriteReportsFailure) {
    folder_.Write("big.bin", std::string(5000, 'b'));
    folder_.Write("made.pac", "old pack");
    int code = 0;
    {
        const FileSizeLimit limit(2000);
        code = Run({"create-pac", folder_ / "made.pac", folder_ / "big.bin"});
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(output_.errors.find("made.pac: cannot be written"), std::string::npos) << output_.errors;
    EXPECT_EQ(folder_.Read("made.pac"), "old pack");
}

}  // namespace
