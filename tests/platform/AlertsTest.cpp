#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/MacUtils.h"
#include "platform/alerts/AlertLines.h"
#include "platform/alerts/StandardAlert.h"
#include "platform/alerts/backend/ScriptedAlertBackend.h"

namespace {

// U+FFFD as UTF-8.
const std::string kReplaced = "\xEF\xBF\xBD";

// A path of exactly theLength bytes, as a data folder under a long home could be.
std::string PathOfLength(size_t theLength) {
  const std::string aHead = "/home/";
  const std::string aTail = "/save.dat";
  return aHead + std::string(theLength - aHead.size() - aTail.size(), 'd') + aTail;
}

}  // namespace

TEST(StandardAlert, TextsReachTheBackendWholeAsUtf8) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case kCases[] = {
      {"Cannot save in /home/José/.local/share", "Cannot save in /home/José/.local/share"},
      {"/home/Дмитрий/save.dat: the disk is full", "/home/Дмитрий/save.dat: the disk is full"},
      {"/srv/数据/存档 cannot be read", "/srv/数据/存档 cannot be read"},
      {PathOfLength(600), PathOfLength(600)},
      // Each byte that does not read as UTF-8 shows as U+FFFD and the rest of the text stays.
      {"Jos\xE9 Silva's folder", "Jos" + kReplaced + " Silva's folder"},  // Latin-1
      {"a\x80z", "a" + kReplaced + "z"},                                  // a stray continuation byte
      {"cut \xE6\x95 short", "cut " + kReplaced + kReplaced + " short"},
      {"over\xC0\xAFlong", "over" + kReplaced + kReplaced + "long"},
      {"cut at the end \xF0\x9F", "cut at the end " + kReplaced + kReplaced},
  };
  ScriptedAlertBackend aBackend;
  SetAlertBackend(&aBackend);
  for (const Case& c : kCases) MessageBox(nullptr, c.text.c_str(), c.text.c_str(), MB_OK);
  SetAlertBackend(nullptr);
  const std::vector<AlertRequest> aShown = aBackend.Shown();
  ASSERT_EQ(aShown.size(), std::size(kCases));
  for (size_t i = 0; i < aShown.size(); ++i) {
    SCOPED_TRACE(kCases[i].shown.substr(0, 60));
    EXPECT_EQ(aShown[i].mMessage, kCases[i].shown);
    EXPECT_EQ(aShown[i].mExplanation, kCases[i].shown);
  }
}

TEST(StandardAlert, ScriptedAnswersAndRecordedRequests) {
  ScriptedAlertBackend aBackend;
  SetAlertBackend(&aBackend);
  aBackend.QueueAnswer(kAlertStdAlertCancelButton);
  AlertStdAlertParamRec aParams;
  aParams.cancelText = kAlertDefaultCancelText;
  aParams.cancelButton = kAlertStdAlertCancelButton;
  DialogItemIndex anItem = 0;
  EXPECT_EQ(StandardAlert(kAlertCautionAlert, "Message", "Explanation", &aParams, &anItem), 0);
  EXPECT_EQ(anItem, kAlertStdAlertCancelButton);
  EXPECT_EQ(StandardAlert(kAlertNoteAlert, "Again", "", nullptr, &anItem), 0);
  EXPECT_EQ(anItem, kAlertStdAlertOKButton);  // script used up: the default
  SetAlertBackend(nullptr);
  ASSERT_EQ(aBackend.Shown().size(), 2u);
  EXPECT_EQ(aBackend.Shown()[0].mButtons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(aBackend.Shown()[0].mCancelItem, 2);
  EXPECT_EQ(aBackend.Shown()[1].mButtons, (std::vector<std::string>{"OK"}));
}

// A message box's lines are at most so many characters: broken at a space, else after a '/' of a
// path, else anywhere but inside a character.
TEST(AlertLines, LongLinesBreakWhereTheyCanAndNoCharacterIsSplit) {
  struct Case {
    const char* mWhat;
    std::string mText;
    std::string mShown;
  };
  const Case kCases[] = {
      {"fits", "Not saved", "Not saved"},
      {"exactly the width", "abcd efghij", "abcd efghij"},
      {"at the last space that fits", "one two three four", "one two\nthree four"},
      {"its breaks kept, each line on its own", "a\n\none two three", "a\n\none two\nthree"},
      {"a path after a slash", "/tmp/h2/Orvo/teskapp.dmo", "/tmp/h2/\nOrvo/\nteskapp.dmo"},
      {"a space before a slash", "file: /home/jorg", "file:\n/home/jorg"},
      {"a word of no space or slash", "abcdefghijklmnopqrstuvw", "abcdefghijk\nlmnopqrstuv\nw"},
      // Characters, not bytes: eleven of two bytes each fit.
      {"characters of many bytes", "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6",
       "\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\n\xC3\xB6"},
      {"nothing", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mWhat);
    EXPECT_EQ(WrapAlertLines(c.mText, 11), c.mShown);
  }
}
