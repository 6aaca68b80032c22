// SPDX-License-Identifier: GPL-2.0-or-later
// Where the game plays: the directory given on the command line, the current directory when it
// already holds the game's files, or the player's own directory, laid out from the installed files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace game_directory {

// What entering a game directory came to: the one line of a failure (nothing else touched),
// or success with at most one line saying why the game plays elsewhere than it might seem.
struct Entered {
  std::optional<std::string> failure;
  std::optional<std::string> note;
};

// Makes the game's directory the current one. Without `given`, the current directory is kept
// when it holds a data file, is no installed copy of the game's files and the player may write
// it; otherwise $XDG_DATA_HOME/skyleap (~/.local/share/skyleap) is made if need be and gets the
// installed pictures and driver file where its own differ, keeping the player's data files.
// `locked`: the game will write there, so no other game may play there while this one lives.
Entered Enter(const std::optional<std::string>& given, bool locked);

// Where the installed files are, never a checkout's: beside the program
// (../share/games/skyleap), or where the game was built to be installed; none when neither
// holds them. A replay finds the pictures of its session there too.
std::optional<std::filesystem::path> InstalledData();

// The installed files laid out in `directory`: the pictures and the driver file rewritten
// where they differ from the installed ones, a data file copied only where there is none. The
// one line of a failure.
std::optional<std::string> LayOut(const std::filesystem::path& installed,
                                  const std::filesystem::path& directory);

// True when `path` names one of the game's own files in the current (the game) directory,
// through any symbolic links: a data file, a hill picture or the driver file.
bool IsGameFile(const std::filesystem::path& path);
// True when `path`'s last name is that of one of the game's own files, in any directory: a
// picture written as a data file would be read as one by a game started there.
bool HasGameFileName(const std::filesystem::path& path);

}  // namespace game_directory
