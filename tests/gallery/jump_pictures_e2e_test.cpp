// SPDX-License-Identifier: GPL-2.0-or-later
// skyleap --replay FILE --jump N --gif OUT.gif / --png DIR: the N-th jump of a recorded free
// practice, read back by ImageMagick: 320x200 frames in the game's colours at the game's pace,
// each jump of the practice apart; the options refused as they must be, and the replay's exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gallery/record_jump.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

bool HaveImageMagick() {
  return Shell("command -v convert && command -v identify").find("identify") != std::string::npos;
}

struct GifFrame {
  int width = 0, height = 0;  // the canvas
  int delay = 0;              // centiseconds
};

std::vector<GifFrame> GifFrames(const fs::path& gif) {
  std::istringstream lines(Shell("identify -format '%W %H %T\\n' '" + gif.string() + "'"));
  std::vector<GifFrame> frames;
  for (GifFrame frame; lines >> frame.width >> frame.height >> frame.delay;)
    frames.push_back(frame);
  return frames;
}

// The pixels of a picture, or of one frame of a GIF as a viewer shows it, as RGB bytes.
std::string Pixels(const std::string& picture) {
  return Shell("convert '" + picture + "' -coalesce -depth 8 rgb:- 2>/dev/null");
}
std::string GifFramePixels(const fs::path& gif, size_t frame) {
  constexpr size_t kFrameBytes = 320 * 200 * 3;
  const std::string all = Pixels(gif.string());
  return all.size() < (frame + 1) * kFrameBytes ? std::string()
                                                : all.substr(frame * kFrameBytes, kFrameBytes);
}

// The frames of --png DIR, in the order shown: the retrace of each from the jump's start.
std::vector<int> PngRetraces(const fs::path& dir) {
  std::vector<int> retraces;
  for (const auto& entry : fs::directory_iterator(dir)) {
    int retrace = -1;
    if (std::sscanf(entry.path().filename().c_str(), "frame-%5d.png", &retrace) == 1)
      retraces.push_back(retrace);
  }
  std::sort(retraces.begin(), retraces.end());
  return retraces;
}

std::string PngName(const fs::path& dir, int retrace) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", retrace);
  return (dir / name).string();
}

// Free practice on Helsinki: two planned jumps of different lengths, then Exit to Dos.
class JumpPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::vector<jump_test::PlannedJump> plans = gallery::PlansBeyond(0, 100);
    ASSERT_GE(plans.size(), 2u);
    const jump_test::PlannedJump& second = plans.back();  // the riskiest: another length
    std::string keys = gallery::PracticeScript(0, plans.front());
    const std::string exit = "<esc>8\n";
    keys.replace(keys.size() - exit.size(), exit.size(),
                 " <wait 70>" + jump_test::KeyScript(second, 1) + "<wait 290>" + exit);
    session_ = new e2e::GameDir;
    session_->Write("config.hob", gallery::PlayersConfig());
    e2e::RunOptions options;
    options.args = {"--record", Recording().string()};
    const e2e::GameRun run = session_->Run(keys, options);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
  }
  static void TearDownTestSuite() { delete session_; }
  static fs::path Recording() { return session_->Path().parent_path() / "practice.rec"; }

  // skyleap --replay practice.rec ARGS, started in `from` (the game directory when empty).
  e2e::GameRun Replay(const std::vector<std::string>& args, const fs::path& from = {}) const {
    e2e::RunOptions options;
    options.args = {"--replay", Recording().string()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.workingDirectory = from;
    options.env["HOME"] = dir_.Scratch("home").string();  // a replay reads the player's pictures
    return dir_.Run("", options);
  }
  fs::path Out(const std::string& name) const { return dir_.Scratch("out") / name; }

  static e2e::GameDir* session_;
  e2e::GameDir dir_;
};

e2e::GameDir* JumpPictures::session_ = nullptr;

TEST_F(JumpPictures, EachJumpIsAGifOfItsOwnAtTheGamesPaceAndInItsColours) {
  if (!HaveImageMagick())
    GTEST_SKIP() << "ImageMagick is not installed: the GIF cannot be read back here";
  const e2e::GameRun info = Replay({"--info"});
  const std::vector<gallery::ListedJump> jumps = gallery::ListedJumps(info.standardOutput);
  ASSERT_EQ(jumps.size(), 2u) << info.standardOutput;
  ASSERT_NE(jumps[0].metres, jumps[1].metres);
  std::string lastPictures[2];
  for (int jump : {1, 2}) {
    SCOPED_TRACE("jump " + std::to_string(jump));
    const fs::path gif = Out("jump" + std::to_string(jump) + ".gif");
    const fs::path pngs = Out("frames" + std::to_string(jump));
    const e2e::GameRun run =
        Replay({"--jump", std::to_string(jump), "--gif", gif.string(), "--png", pngs.string()});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    const std::vector<GifFrame> frames = GifFrames(gif);
    const std::vector<int> retraces = PngRetraces(pngs);
    ASSERT_GT(frames.size(), 20u);
    ASSERT_GT(retraces.size(), 20u);
    int beforeLast = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].width, 320);
      EXPECT_EQ(frames[i].height, 200);
      if (i + 1 < frames.size()) beforeLast += frames[i].delay;
    }
    // The last picture appears when the game drew it: its retrace at 70 Hz, to a centisecond
    // or two where frames too close for a GIF were joined.
    EXPECT_NEAR(beforeLast, retraces.back() * 100.0 / 70, 2.0);
    EXPECT_GT(frames.back().delay, 100) << "the result stays up until the key that ends it";
    // Shown as the game showed it, first and last.
    const std::string first = Pixels(PngName(pngs, retraces.front()));
    lastPictures[jump - 1] = Pixels(PngName(pngs, retraces.back()));
    ASSERT_EQ(first.size(), 320u * 200 * 3);
    EXPECT_TRUE(GifFramePixels(gif, 0) == first);
    EXPECT_TRUE(GifFramePixels(gif, frames.size() - 1) == lastPictures[jump - 1]);
  }
  EXPECT_NE(lastPictures[0], lastPictures[1]) << "both jumps end on the same picture";
}

TEST_F(JumpPictures, PathsAreTakenFromWhereTheProgramStarted) {
  const fs::path started = dir_.Scratch("started");
  const e2e::GameRun run = Replay({"--jump", "1", "--gif", "jump.gif", "--png", "frames"}, started);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_TRUE(fs::is_regular_file(started / "jump.gif"));
  EXPECT_FALSE(PngRetraces(started / "frames").empty());
  EXPECT_FALSE(dir_.Exists("jump.gif"));
}

struct Refusal {
  std::vector<std::string> args;  // after --replay FILE
  int exitCode;
  std::string says;
};

TEST_F(JumpPictures, WrongRequestsAreRefusedInOneLineAndWriteNothing) {
  const Refusal refusals[] = {
      {{"--gif", "x.gif"}, 1, "--gif and --png go with --replay FILE --jump N"},
      {{"--png", "x"}, 1, "--gif and --png go with --replay FILE --jump N"},
      {{"--jump", "1", "--gif", "topten.hob"}, 1, "names one of the game's own files"},
      {{"--jump", "1", "--png", "hill03.pcx"}, 1, "names one of the game's own files"},
      {{"--jump", "1", "--gif", "VGA256.BGI"}, 1, "names one of the game's own files"},
      {{"--jump", "3", "--gif", "x.gif"}, 2, "holds 2 jumps, so no jump 3"},
      {{"--jump", "1", "--gif", "no/such/dir/x.gif"}, 1, "jump 1 cannot be written to"},
  };
  const fs::path started = dir_.Scratch("refused");
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.args.back());
    const e2e::GameRun run = Replay(refusal.args, started);
    EXPECT_EQ(run.exitCode, refusal.exitCode);
    EXPECT_NE(run.standardError.find(refusal.says), std::string::npos) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
        << run.standardError;
    EXPECT_TRUE(fs::is_empty(started)) << "something was written";
  }
}

TEST_F(JumpPictures, AReplayThatDepartsEndsWithTheDeparturesExitCode) {
  std::string recording = e2e::ReadFile(Recording());
  const size_t checkpoint = recording.find("\njump 1 0 ");
  ASSERT_NE(checkpoint, std::string::npos);
  const size_t metres = recording.find(' ', checkpoint + 10);
  recording.insert(metres, "1");  // ten times the metres and one more
  const fs::path edited = Out("edited.rec");
  e2e::WriteFile(edited, recording);
  e2e::RunOptions options;
  options.args = {"--replay", edited.string(), "--jump", "1", "--gif", Out("x.gif").string()};
  const e2e::GameRun run = dir_.Run("", options);
  EXPECT_EQ(run.exitCode, 250);
  EXPECT_NE(run.standardError.find("jump 1 (round 1, hill 1, Trainee) differs"), std::string::npos)
      << run.standardError;
}

}  // namespace
