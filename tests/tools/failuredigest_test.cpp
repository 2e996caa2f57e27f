// ctest-labels: tooling
// tools/failure-digest: from ctest's log of a run, each failed test's number,
// name and time, and the first lines that say why it failed; a test that
// passed is left out even when a failed one has its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/scratch_test.h"
#include "support/test_support.h"

namespace {

// One test's record as ctest writes it into Testing/Temporary/LastTest.log.
std::string Record(int number, const std::string& name, const std::string& output, bool passed,
                   const char* seconds = "0.50") {
  // The total after the slash is 9 whatever the number of records. The output must bring its own
  // final newline, or the end marker would join its last line. The verdict line near the end is
  // what tells a passed record from a failed one.
  return std::to_string(number) + "/9 Testing: " + name + "\n" + std::to_string(number) + "/9 Test: " + name +
         "\nCommand: \"/bin/true\"\nDirectory: /tmp\n\"" + name + "\" start time: Dec 20 01:15 UTC\nOutput:\n" +
         std::string(58, '-') + "\n" + output + "<end of output>\nTest time =   " + seconds + " sec\n" +
         std::string(58, '-') + "\n" + (passed ? "Test Passed.\n" : "Test Failed.\n") + "\"" + name +
         "\" end time: Dec 20 01:15 UTC\n" + std::string(58, '-') + "\n\n";
}

// Writes a made-up ctest log under the scratch folder, which stands for the build folder, and runs
// the digest tool on it.
class FailureDigestTest : public testsupport::TScratchTest {
 protected:
  FailureDigestTest() : TScratchTest("digest") {}
  // The digest's output for a log made of the records.
  std::string Digest(const std::vector<std::string>& records) {
    std::string log = "Start testing: Dec 20 01:15 UTC\n" + std::string(58, '-') + "\n";
    for (const std::string& record : records) log += record;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string.
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/Testing/Temporary/LastTest.log", log));
    std::string out;
    // The tool exits with 0 even when the log holds failed tests.
    EXPECT_EQ(testsupport::RunCommand({testsupport::SourcePath("tools/failure-digest"), mDir}, &out), 0) << out;
    return out;
  }
};

TEST_F(FailureDigestTest, EachFailedTestGivesItsFirstReportAndPassedOnesNone) {
  // The report starts at the "Failure" line, so the noise before it is dropped. Four lines are
  // kept, so "2" and "more" are cut off.
  const std::string failure =
      "[ RUN      ] A.B\nnoise\n\n../a_test.cpp:12: Failure\nExpected equality of these values:\n  x\n    Which is: 1\n"
      "  2\nmore\n[  FAILED  ] A.B (5 ms)\n";
  // The test itself passed here and the process failed afterwards, so the report has to start at
  // the sanitizer's error line. The same limit of four keeps frames #0 and #1 and drops #2.
  const std::string sanitizer = "[  PASSED  ] 1 test.\n==1==ERROR: LeakSanitizer: detected memory leaks\n"
                                "Direct leak of 8 byte(s)\n    #0 0x1 in malloc\n    #1 0x2 in main\n    #2 0x3\n";
  // Records 3 and 4 share the name A.B, but only 4 failed, so a digest that went by name alone
  // would go wrong here.
  std::string out = Digest({Record(3, "A.B", "[ RUN      ] A.B\n[       OK ] A.B\n", true),
                            Record(4, "A.B", failure, false), Record(5, "C.D", sanitizer, false),
                            Record(6, "E.F", "", false, "300.02"), Record(7, "G.H", "fine\n", true)});
  // The lines of a report lose their own indentation and get four spaces.
  EXPECT_EQ(out,
            "Why the failed tests failed (first report of each):\n"
            "* #4 A.B (0.50 s)\n"
            "    ../a_test.cpp:12: Failure\n"
            "    Expected equality of these values:\n"
            "    x\n"
            "    Which is: 1\n"
            "* #5 C.D (0.50 s)\n"
            "    ==1==ERROR: LeakSanitizer: detected memory leaks\n"
            "    Direct leak of 8 byte(s)\n"
            "    #0 0x1 in malloc\n"
            "    #1 0x2 in main\n"
            "* #6 E.F (300.02 s)\n"
            "    (no output)\n");
}

TEST_F(FailureDigestTest, ARunWithoutFailuresOrWithoutALogSaysSo) {
  EXPECT_EQ(Digest({Record(1, "A.B", "ok\n", true)}), "failure digest: no test failed in the last ctest run\n");
  // With the log gone the tool still exits with 0, and only the start of its message is checked.
  testsupport::RemoveTree(mDir + "/Testing");
  std::string out;
  EXPECT_EQ(testsupport::RunCommand({testsupport::SourcePath("tools/failure-digest"), mDir}, &out), 0);
  EXPECT_EQ(out.rfind("failure digest: no ctest log to read", 0), 0u) << out;
}

}  // namespace
