/*
 * Table-driven tests for the text, number and path helpers: byte and wide string conversion, UTF-8
 * with its replacement rules, strict and lenient number parsing, the order of numbered files, XML
 * entities, formatting, and folder creation and permissions. Each table row runs under
 * SCOPED_TRACE, so a failure names its row. The seconds test sets TESK_RUN_SECONDS and restores it
 * afterwards, while the app data folder test leaves that process-wide folder empty when it ends.
 * File tests work in folders made by TeskTest::MakeTempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "core/Common.h"
#include "core/NumberText.h"
#include "support/TestTemp.h"

using namespace Tesk;

TEST(StringConversion, BytesWidenAndWideCharactersNarrowToTheLowByte) {
  // Each byte becomes a wide character of its unsigned value, so 0xFF stays 0xFF and is not
  // sign-extended to -1.
  EXPECT_EQ(StringToWString("a\xE9\xFF"), (std::wstring{L'a', 0xE9, 0xFF}));
  EXPECT_EQ(StringToTeskString("\x80"), TeskString(1, 0x80));
  // Narrowing keeps the low byte: 0x20AC gives 0xAC and 0x1F600 gives 0, and the explicit length 3
  // keeps that zero byte in the expected string.
  EXPECT_EQ(WStringToString(std::wstring{L'a', 0x20AC, 0x1F600}), std::string("a\xAC\x00", 3));
  EXPECT_EQ(TeskStringToString(L"Tesk"), "Tesk");
  EXPECT_EQ(StringToUpper(std::string("abC1")), "ABC1");
  EXPECT_EQ(StringToUpper(std::wstring(L"abC1")), L"ABC1");
  EXPECT_EQ(StringToLower("AbC1"), "abc1");
}

TEST(StringConversion, Utf8DecodesAndEncodesWithEveryBadByteAsReplacement) {
  struct Case {
    std::string utf8;
    TeskString text;
    bool roundTrips;
  };
  // roundTrips is false where decoding loses something, so encoding the result could not give the
  // original bytes back.
  const Case kCases[] = {
      {"/home/user/.local/share", L"/home/user/.local/share", true},
      {"/home/José/", L"/home/José/", true},  // two bytes
      {"Jürgen", L"Jürgen", true},
      {"Дмитрий", L"Дмитрий", true},
      {"数据 folder", L"数据 folder", true},                       // three bytes
      {"owl 🦉 here", L"owl 🦉 here", true},                   // four bytes, one wchar_t
      {"a\x80z", L"a\uFFFDz", false},                              // a lone continuation byte
      {"end \xE6\x95", L"end \uFFFD\uFFFD", false},                // cut short at the end
      {"\xE6\x95next", L"\uFFFD\uFFFDnext", false},                // cut short by what follows
      {"\xC0\xAF/etc", L"\uFFFD\uFFFD/etc", false},                // overlong '/', two bytes
      {"\xE0\x80\xAF/etc", L"\uFFFD\uFFFD\uFFFD/etc", false},      // overlong '/', three bytes
      {"\xED\xA0\x80x", L"\uFFFD\uFFFD\uFFFDx", false},            // a surrogate
      {"\xF4\x90\x80\x80x", L"\uFFFD\uFFFD\uFFFD\uFFFDx", false},  // past U+10FFFF
      {"Jos\xE9 Silva", L"Jos\uFFFD Silva", false},                // Latin-1
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    // Each byte of a rejected sequence gets its own U+FFFD: the overlong three-byte form and the
    // surrogate give three, the value past U+10FFFF four.
    EXPECT_EQ(Utf8ToTeskString(c.utf8), c.text);
    if (c.roundTrips) {
      EXPECT_EQ(TeskStringToUtf8(c.text), c.utf8);
    }
  }
  // Values that are no Unicode characters: a surrogate, past U+10FFFF, negative.
  const TeskString aBad{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                        static_cast<wchar_t>(-1), L'z'};
  // Each of the three values that is no character becomes the three bytes of one U+FFFD, and the a
  // and z around them pass through.
  EXPECT_EQ(TeskStringToUtf8(aBad), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(StringToInt, Table) {
  struct Case {
    const wchar_t* text;
    int value;
    bool ok;
  };
  // On failure the output is set to 0 rather than left at 12345. A lone minus is accepted as 0, a
  // minus before x reads hex as -31 while a minus before 0x fails, a plus sign fails, and 007 is
  // decimal 7.
  const Case kCases[] = {
      {L"0x1F", 31, true}, {L"0X1f", 31, true},  {L"12a", 0, false},   {L"", 0, false},
      {L"-", 0, true},     {L"-x1F", -31, true}, {L"-0x1F", 0, false}, {L"-42", -42, true},
      {L"+5", 0, false},   {L"1x2", 0, false},   {L"007", 7, true},    {L"2147483647", 2147483647, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    int aValue = 12345;
    EXPECT_EQ(StringToInt(c.text, &aValue), c.ok);
    EXPECT_EQ(aValue, c.value);
  }
}

TEST(StringToDouble, Table) {
  struct Case {
    const wchar_t* text;
    double value;
    bool ok;
  };
  // No exponent is accepted, a leading or trailing dot is, and a failure again writes 0 into the
  // output.
  const Case kCases[] = {
      {L"-2.5", -2.5, true}, {L"1e3", 0, false},   {L"", 0, false},           {L"3.", 3, true},
      {L".25", 0.25, true},  {L"1.2.3", 0, false}, {L"-0.125", -0.125, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    double aValue = 9;
    EXPECT_EQ(StringToDouble(c.text, &aValue), c.ok);
    EXPECT_DOUBLE_EQ(aValue, c.value);
  }
}

// What a user types (an option, an environment variable) or a file's name gives: the whole text a
// number, and within its range, or nothing is taken.
TEST(NumberText, OnlyAWholeNumberWithinItsRangeIsTaken) {
  struct Case {
    const char* text;
    bool isInt;     // read as an int from -10 to the largest int
    bool isDouble;  // read as a decimal from 0 to 100
    double value;
  };
  // Unlike StringToInt, a failure leaves the output untouched (12345 and 9), and a plus sign is
  // accepted. -2147483648 fails only for being below -10, and 1e2 is a decimal at the inclusive
  // top of 100 but not an int.
  const Case kCases[] = {
      {"7", true, true, 7},
      {"+7", true, true, 7},
      {"-10", true, false, -10},
      {"-11", false, false, 0},
      {"2147483647", true, false, 2147483647.0},
      {"2147483648", false, false, 0},  // past an int: no wrap to a negative number
      {"99999999999", false, false, 0},
      {"-2147483648", false, false, 0},
      {"2.5", false, true, 2.5},
      {"1e2", false, true, 100},
      {"1e10", false, false, 0},
      {"1e999", false, false, 0},
      {"nan", false, false, 0},
      {"inf", false, false, 0},
      {"0x10", false, false, 0},
      {" 7", false, false, 0},
      {"7 ", false, false, 0},
      {"7s", false, false, 0},
      {"+-7", false, false, 0},
      {"+", false, false, 0},
      {"", false, false, 0},
      {"abc", false, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    int anInt = 12345;
    EXPECT_EQ(ReadInteger(c.text, -10, std::numeric_limits<int>::max(), &anInt), c.isInt);
    EXPECT_EQ(anInt, c.isInt ? static_cast<int>(c.value) : 12345);
    double aDouble = 9;
    EXPECT_EQ(ReadDecimal(c.text, 0.0, 100.0, &aDouble), c.isDouble);
    EXPECT_EQ(aDouble, c.isDouble ? c.value : 9.0);
  }
}

// The seconds of an unattended run, TESK_RUN_SECONDS: a value that is not a number of seconds the
// 32-bit millisecond clock holds is named and ignored, as no value is.
TEST(NumberText, ASecondsVariableIsTakenOnlyWithinWhatTheClockHolds) {
  struct Case {
    const char* value;  // nullptr: unset
    uint32_t millis;
    bool isTold;
  };
  // Seconds times 1000 must fit a uint32: 4294967.295 s is 4294967295 ms, its largest value, while
  // 4294967.5 s would be 4294967500 ms and wrap to 204, so it is named and gives 0.
  const Case kCases[] = {
      {nullptr, 0, false},
      {"", 0, false},
      {"3", 3000, false},
      {"0.25", 250, false},
      {"0", 0, false},
      {"4294967.295", 4294967295u, false},
      {"-1", 0, true},
      {"1e10", 0, true},
      {"nan", 0, true},
      {"ten", 0, true},
      {"4294967.296", 0, true},
      {"-0.5", 0, true},
      // Within the last second above the limit: no limit, not the milliseconds that wrap.
      {"4294967.5", 0, true},
  };
  const char* aWas = std::getenv("TESK_RUN_SECONDS");
  const bool hadOne = aWas != nullptr;
  // Copied, because the pointer getenv gave may not outlive the setenv calls below.
  const std::string aSaved = hadOne ? aWas : "";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    if (c.value != nullptr) {
      setenv("TESK_RUN_SECONDS", c.value, 1);
    } else {
      unsetenv("TESK_RUN_SECONDS");
    }
    // Standard error is captured so the exact warning, or its absence, can be compared.
    testing::internal::CaptureStderr();
    // Unset, empty and 0 all give 0 with nothing written to standard error.
    EXPECT_EQ(ReadSecondsVariable("TESK_RUN_SECONDS"), c.millis);
    const std::string aTold = testing::internal::GetCapturedStderr();
    EXPECT_EQ(aTold, c.isTold ? "TESK_RUN_SECONDS=" + std::string(c.value) +
                                    " is not a number of seconds from 0 to 4294967.295; it is ignored\n"
                              : "");
  }
  if (hadOne) {
    setenv("TESK_RUN_SECONDS", aSaved.c_str(), 1);
  } else {
    unsetenv("TESK_RUN_SECONDS");
  }
}

// Numbered files (recordings, screenshots) in the order their numbers were given: up from 1, and
// where one past the largest int would wrap, from 1 again below it, after the numbers above.
TEST(NumberText, NumberedFilesKeepTheOrderTheirNumbersWereGivenIn) {
  constexpr int k_top = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    std::vector<int> taken;
    int next;
    int oldest;
    std::vector<long long> back;  // 0, 1, 2... before the newest
  };
  // In the "begun again" row the numbers reached the largest int and went on from 1: next is 3,
  // newest 2 and oldest k_top - 1, and going back from 2 passes 1, then k_top and on down, even to
  // k_top - 2, which was never taken.
  const Case kCases[] = {
      {"none", {}, 1, 0, {0, -1}},
      {"one", {4}, 5, 4, {4, 3}},
      {"gaps count as numbers", {1, 3, 5}, 6, 1, {5, 4, 3, 2, 1, 0}},
      {"below 1 is no recording's", {-3, 0, 2}, 3, -3, {2, 1, 0, -1}},
      {"up to the largest int", {k_top - 1, k_top}, 1, k_top - 1, {k_top, k_top - 1, k_top - 2}},
      {"begun again", {1, 2, k_top - 1, k_top}, 3, k_top - 1, {2, 1, k_top, k_top - 1, k_top - 2}},
      // A gap below the largest int is where the numbering goes on.
      {"a gap at the top", {1, 2, k_top - 2, k_top}, k_top - 1, k_top, {k_top - 2, k_top - 3}},
      {"begun again, the old ones gone", {1, 2, 3}, 4, 1, {3, 2, 1, 0}},
      {"begun again past them all", {1, 2, 3, k_top}, 4, k_top, {3, 2, 1, k_top, k_top - 1, k_top - 2}},
      {"begun again at once", {1, k_top}, 2, k_top, {1, k_top, k_top - 1}},
      {"begun again inside a gap", {5, 6, k_top - 1, k_top}, 7, k_top - 1, {6, 5, 4, 3, 2, 1, k_top}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextFileNumber(c.taken), c.next);
    // Newest is next minus 1, except that a next of 1 means the numbering has just wrapped, so
    // newest is k_top, or 0 when nothing is taken.
    EXPECT_EQ(NewestFileNumber(c.taken), c.next - 1 >= 1 ? c.next - 1 : (c.taken.empty() ? 0 : k_top));
    EXPECT_EQ(OldestFileNumber(c.taken), c.oldest);
    // back holds long long because going back from the newest runs past 1 into zero and negatives:
    // with none taken the walk gives 0, then -1.
    for (size_t i = 0; i < c.back.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(FileNumberBefore(c.taken, static_cast<int>(i)), c.back[i]);
    }
  }
  // Round the numbers above the newest, up to it again, is further back than they go; as far back
  // as an int goes, from either end, nothing wraps.
  EXPECT_EQ(FileNumberBefore({1, k_top}, k_top - 1), 2);
  // From 1 going back, k_top - 1 steps visit k_top down to 2; one more step does not land on 1
  // again but on 1 - k_top, the newest minus the number of steps.
  EXPECT_EQ(FileNumberBefore({1, k_top}, k_top), 1LL - k_top);
  // -5 - k_top is below the smallest int, so only a long long can hold the result.
  EXPECT_EQ(FileNumberBefore({-5}, k_top), -5LL - k_top);
}

TEST(XMLDecodeString, Table) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  };
  // Known entities decode, &nbsp; to a space and &cr; to a newline; an unknown one such as &foo;
  // and the empty &; each leave a bare &, and a trailing & stays.
  const Case kCases[] = {
      {L"a&lt;b&foo;c&", L"a<b&c&"},
      {L"&amp;&gt;&quot;&apos;", L"&>\"'"},
      {L"x&nbsp;y&cr;z", L"x y\nz"},
      {L"no entities", L"no entities"},
      {L"&;", L"&"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.in)));
    EXPECT_EQ(XMLDecodeString(c.in), c.out);
  }
}

TEST(StrFormat, FormatsTextsOfAnyLength) {
  EXPECT_EQ(StrFormat("%d-%s", 7, "x"), "7-x");
  EXPECT_EQ(StrFormat(L"%d-%ls", 7, L"x"), L"7-x");
  // Lengths on either side of 160 and far above it, up to two million characters, must come back
  // whole in both the narrow and the wide form.
  for (size_t aLength : {size_t(159), size_t(160), size_t(161), size_t(5000), size_t(2000000)}) {
    SCOPED_TRACE(aLength);
    std::string aText(aLength, 'q');
    EXPECT_EQ(StrFormat("%s", aText.c_str()), aText);
    std::wstring aWide(aLength, L'q');
    EXPECT_EQ(StrFormat(L"%ls", aWide.c_str()), aWide);
  }
}

TEST(WideHelpers, CompareIgnoringCaseAndParseLongs) {
  EXPECT_EQ(wcsicmp(L"Hello", L"hELLO"), 0);
  EXPECT_LT(wcsicmp(L"abc", L"abd"), 0);
  EXPECT_GT(wcsicmp(L"abcd", L"ABC"), 0);
  struct Case {
    const wchar_t* text;
    int32_t value;
  };
  // Leading spaces, tabs and newlines are skipped, and reading stops at the first non-digit.
  // 4294967297 is 2^32 + 1, which truncating to 32 bits would make 1; it is held at 2147483647
  // instead.
  const Case kCases[] = {{L"  42xyz", 42},
                         {L"-17", -17},
                         {L"+8", 8},
                         {L"abc", 0},
                         {L"\t\n-0", 0},
                         // Past an int32: held at its ends, never wrapped back into it.
                         {L"2147483647", 2147483647},
                         {L"4294967297", 2147483647},
                         {L"-2147483648", -2147483647 - 1},
                         {L"-99999999999999999999", -2147483647 - 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(_wtol(c.text), c.value);
    EXPECT_EQ(_wtoi(c.text), c.value);
  }
}

TEST(Paths, FileNameAndDirectory) {
  struct Case {
    const char* path;
    bool noExtension;
    const char* name;
  };
  const Case kNames[] = {
      {"a/b\\c.txt", true, "c"}, {"c", true, "c"},    {"a/b\\c.txt", false, "c.txt"},
      {"a.d/b", true, "b"},      {"dir/", false, ""}, {"x.tar.gz", true, "x.tar"},
  };
  for (const Case& c : kNames) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileName(c.path, c.noExtension), c.name);
  }
  struct DirCase {
    const char* path;
    bool withSlash;
    const char* dir;
  };
  // withSlash keeps the separator that ends the folder; for /x without it the folder is empty, and
  // a bare name has no folder.
  const DirCase kDirs[] = {
      {"a/b/c", true, "a/b/"}, {"a/b/c", false, "a/b"}, {"c", true, ""},
      {"a\\b", true, "a\\"},   {"/x", false, ""},
  };
  for (const DirCase& c : kDirs) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileDir(c.path, c.withSlash), c.dir);
  }
  EXPECT_EQ(RemoveTrailingSlash("A/"), "A");
  EXPECT_EQ(RemoveTrailingSlash("A\\"), "A");
  // Only one trailing separator is removed.
  EXPECT_EQ(RemoveTrailingSlash("A//"), "A/");
  EXPECT_EQ(RemoveTrailingSlash(""), "");
}

TEST(Paths, GetPathFromResolvesOnlyLeadingComponents) {
  struct Case {
    const char* rel;
    const char* dir;
    const char* result;
  };
  // Only ./ and ../ at the start are resolved, each .. taking one folder off dir or adding to a
  // dir that is itself ..; a .. further in is kept as written. A drive letter or a leading /
  // returns the path unchanged, and dir's own separator joins the two, as d:\a with y gives
  // d:\a\y.
  const Case kCases[] = {
      {"../x/y.png", "a/b", "a/x/y.png"},
      {"x/../y", "a", "a/x/../y"},
      {"./x", "a/", "a/x"},
      {"../../x", "../", "../../../x"},  // ".." above ".." piles up
      {"c:\\x", "a", "c:\\x"},
      {"y", "d:\\a", "d:\\a\\y"},
      {"../x", "a\\b", "a\\x"},
      {"/abs/z", "a/b", "/abs/z"},
      {"z", "", "z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.rel) + " in " + c.dir);
    EXPECT_EQ(GetPathFrom(c.rel, c.dir), c.result);
  }
}

TEST(Paths, AppDataFolderEndsWithASeparator) {
  // A separator is added only when the folder does not already end in / or \; an empty folder
  // stays empty rather than becoming the root.
  SetAppDataFolder("dir");
  EXPECT_EQ(GetAppDataFolder(), "dir/");
  SetAppDataFolder("dir/");
  EXPECT_EQ(GetAppDataFolder(), "dir/");
  SetAppDataFolder("dir\\");
  EXPECT_EQ(GetAppDataFolder(), "dir\\");
  SetAppDataFolder("");
  EXPECT_EQ(GetAppDataFolder(), "");
}

TEST(Files, MkDirCreatesEveryMissingFolder) {
  std::string aRoot = TeskTest::MakeTempDir("mkdir");
  // A backslash separates too, and every missing folder on the way is created.
  MkDir(aRoot + "/one/two\\three");
  EXPECT_TRUE(std::filesystem::is_directory(aRoot + "/one/two/three"));
  MkDir(aRoot + "/one/two/three/");  // already there; nothing to do
  EXPECT_TRUE(std::filesystem::is_directory(aRoot + "/one/two/three"));
}

TEST(Files, AllowAllAccessOpensPermissionsAndFailsForMissingFiles) {
  std::string aRoot = TeskTest::MakeTempDir("access");
  std::string aFile = aRoot + "/f.txt";
  ASSERT_TRUE(TeskTest::WriteFile(aFile, "x"));
  // Set to 0600 first, so the later 0777 check shows that the call changed the mode.
  ASSERT_EQ(chmod(aFile.c_str(), 0600), 0);
  EXPECT_TRUE(AllowAllAccess(aFile));
  struct stat aStat;
  ASSERT_EQ(stat(aFile.c_str(), &aStat), 0);
  EXPECT_EQ(aStat.st_mode & 0777, 0777u);
  EXPECT_FALSE(AllowAllAccess(aRoot + "/missing"));
  EXPECT_FALSE(CheckFor98Mill());
}
