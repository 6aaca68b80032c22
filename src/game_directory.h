// Where the game plays: the directory given on the command line, the current directory when it
// already holds the game's files, or the player's own directory, laid out from the installed files.
#pragma once
#include <optional>
#include <string>

namespace game_directory {

// Makes the game's directory the current one. Without `given`, the current directory is kept
// when it holds a data file; otherwise $XDG_DATA_HOME/skyleap (~/.local/share/skyleap) is
// made if need be, gets fresh pictures and driver file from the installed files and keeps the
// player's data files. On failure returns the one line to show and touches nothing else.
std::optional<std::string> Enter(const std::optional<std::string>& given);

}  // namespace game_directory
