// Hobrik's Skyleap: the program entry, the game shell run on the emulated PC.
#include "platform/machine.h"
#include "shell/shell.h"

int main(int argc, char** argv) { return platform::RunMachine(argc, argv, shell::RunGame); }
