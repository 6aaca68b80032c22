// SPDX-License-Identifier: GPL-2.0-or-later
// Joined to the program's JavaScript: a promise of the game's exit code, for the page to ask
// for while the program sleeps (the program returns from main through Asyncify).
Module['programEnd'] = () => Asyncify.whenDone();
