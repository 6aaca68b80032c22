// SPDX-License-Identifier: GPL-2.0-or-later
// A save that fails part-way: the game runs with a small file-size limit, as on a full disk,
// and each data file must afterwards be whole, either as it was or as the game wrote it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "shell_e2e.h"
#include "support/test_paths.h"

namespace {

using shell_e2e::Crlf;

struct LimitedRun {
  int exitCode = -1;
  std::string standardOutput;
};

// Runs the game in `dir` with writes limited to `maxFileBytes` per file: a write past the limit
// fails as a write to a full disk does.
LimitedRun RunWithFileLimit(const e2e::GameDir& dir, const std::string& keys, rlim_t maxFileBytes) {
  const std::filesystem::path keyFile =
      dir.Path().parent_path() / (dir.Path().filename().string() + ".keys");
  std::ofstream(keyFile, std::ios::binary) << keys;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    setenv("SKYLEAP_VIDEO", "headless", 1);
    setenv("SKYLEAP_KEYS", keyFile.c_str(), 1);
    setenv("SKYLEAP_SEED", "1", 1);
    unsetenv("SKYLEAP_SCREENLOG");
    unsetenv("SKYLEAP_SNAPSHOTS");
    const rlimit limit{maxFileBytes, maxFileBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(testing_paths::kBinary, testing_paths::kBinary, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  LimitedRun run;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.standardOutput.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  std::filesystem::remove(keyFile);
  return run;
}

// A topten file whose names have `nameLength` characters, its numbers padded so that the
// rewritten file differs from it.
std::string PaddedTopTen(size_t nameLength, std::string* normalised) {
  std::string padded;
  normalised->clear();
  auto entry = [&](int index, int fields) {
    const std::string name = std::string(nameLength, static_cast<char>('a' + index % 26));
    padded += name + "\r\n";
    *normalised += name + "\r\n";
    for (int field = 1; field < fields; ++field) {
      padded += "  " + std::to_string(index + field) + " \n";
      *normalised += std::to_string(index + field) + "\r\n";
    }
  };
  for (int i = 1; i <= 10; ++i) entry(i, 3);
  for (int h = 0; h < 15; ++h) entry(20 + h, 2);
  for (int i = 11; i <= 15; ++i) entry(i, 3);
  return padded;
}

std::string PaddedConfig(size_t nameLength, std::string* normalised) {
  const std::string name(nameLength, 'n');
  *normalised = Crlf({"1", "0", "0", "0", "1", "20", name, "4", name, name, name, name});
  return Crlf({" 1", " 0", " 0", " 0", " 1", " 20", name, " 4", name, name, name, name});
}

struct FailureCase {
  const char* what;
  size_t topTenNames;
  size_t configNames;
  rlim_t limit;
};

TEST(SaveDataFiles, AFailingSaveLeavesEveryDataFileWholeAndEndsWithTheIoError) {
  const FailureCase cases[] = {
      {"the topten file does not fit", 200, 4, 1024},
      {"the config file does not fit", 4, 250, 1024},
      {"neither fits", 200, 250, 1024},
      {"both fit", 4, 4, 1024},
  };
  for (const FailureCase& c : cases) {
    e2e::GameDir dir;
    std::string newTopTen;
    std::string newConfig;
    const std::string oldTopTen = PaddedTopTen(c.topTenNames, &newTopTen);
    const std::string oldConfig = PaddedConfig(c.configNames, &newConfig);
    const bool topTenFits = newTopTen.size() <= c.limit;
    const bool configFits = newConfig.size() <= c.limit;
    dir.Write("topten.hob", oldTopTen);
    dir.Write("config.hob", oldConfig);
    const std::set<std::string> files = shell_e2e::FilesIn(dir.Path());

    const LimitedRun run = RunWithFileLimit(dir, "8\n", c.limit);

    const std::string topTen = dir.Read("topten.hob");
    const std::string config = dir.Read("config.hob");
    EXPECT_TRUE(topTen == oldTopTen || topTen == newTopTen)
        << c.what << ": topten.hob is partly written";
    EXPECT_TRUE(config == oldConfig || config == newConfig)
        << c.what << ": config.hob is partly written";
    EXPECT_EQ(shell_e2e::FilesIn(dir.Path()), files)
        << c.what << ": the save left something behind";
    if (!topTenFits || !configFits) {
      EXPECT_EQ(run.exitCode, 101) << c.what << '\n' << run.standardOutput;
      EXPECT_NE(run.standardOutput.find("Runtime error 101"), std::string::npos)
          << run.standardOutput;
      // A file that cannot be written whole keeps its old form.
      if (!topTenFits) {
        EXPECT_EQ(topTen, oldTopTen) << c.what;
      }
      if (!configFits) {
        EXPECT_EQ(config, oldConfig) << c.what;
      }
      EXPECT_FALSE(topTen == newTopTen && config == newConfig) << c.what;
    } else {
      EXPECT_EQ(run.exitCode, 0) << c.what << '\n' << run.standardOutput;
      EXPECT_EQ(topTen, newTopTen) << c.what;
      EXPECT_EQ(config, newConfig) << c.what;
    }
  }
}

}  // namespace
