# SPDX-License-Identifier: GPL-2.0-or-later
# The tests that take seconds, with their rough cost, so that `ctest -j` starts them first and
# the run does not end waiting on one of them. Read by ctest after the discovered tests (the
# package and browser tests have theirs in CMakeLists.txt).
foreach(entry
    "DamagedDataFiles.TruncatedAtEveryLineLoadTheLinesThatAreThere 25"
    "WindowGame.ASessionRecordedInTheWindowReplaysHeadlessToTheSameEnd 15"
    "WindowGame.ThePauseKeyHoldsAJumpMidFlightUntilTheNextKey 15"
    "TerminalGame.ASessionRecordedInTheTerminalReplaysHeadlessToTheSameEnd 15"
    "RecordAndReplay.HeadlessSessionsReplayToTheSameScreensFilesAndExitCode 10"
    "HillPictureGenerator.WritesTheSuppliedPicturesAgainByteForByte 8"
    "HillPictureGenerator.ReportsPicturesItCannotWriteAndFails 8"
    "FailingSystemCall.SigkillAtAnyCallOfTheSaveLeavesWholeFiles 7"
    "TerminalSignal.AnEndingSignalDuringAJumpRestoresTheTerminalAndSavesNothing 6"
    "TerminalGame.TheJumpsCaptionsReadOnceAtEverySize 5"
    "HillSweep.EveryHillLetsAStrongJumpPassTheKPointAndTheHillRecord 5")
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()
