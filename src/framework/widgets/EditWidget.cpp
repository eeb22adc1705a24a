/*
 * Implements a one-line text field. mText holds the text, mCursorPos the caret as an index between
 * characters, mHilitePos the other end of a selection (or -1 for none), and mLeftPos the first
 * character shown after horizontal scrolling. Keys run through ProcessKey, which edits the text,
 * cuts it to its limits, clamps and scrolls the caret, and lets the listener veto the result,
 * keeping one undo step for accepted edits. Mouse input maps x positions to indices through
 * GetCharAt. Draw paints the text, then paints it again clipped to the selection or caret in
 * highlight colours; a password character replaces every shown character.
 */
#include "widgets/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/EditListener.h"
#include "widgets/WidgetApp.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

// Five RGB entries handed to SetColors by the constructor.
static int gEditWidgetColors[][3] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
};

// In mHilitePos, -1 means no selection, and in mMaxChars it means no length limit; an mMaxPixels
// below 1 sets no pixel limit.
EditWidget::EditWidget(int theId, EditListener* theListener)
    : mId(theId),
      mFont(nullptr),
      mListener(theListener),
      mShowCaret(false),
      mShowSelectionUnfocused(false),
      mWordSelecting(false),
      mCursorPos(0),
      mHilitePos(-1),
      mBlinkCount(0),
      mBlinkDelay(40),
      mLeftPos(0),
      mMaxChars(-1),
      mMaxPixels(-1),
      mPasswordChar(0),
      mUndoCursor(0),
      mUndoHilite(0),
      mLastModifyPos(0) {
  SetColors(gEditWidgetColors, 5);
}

// The widget owns mFont and every width-check font, all duplicates of what callers passed.
EditWidget::~EditWidget() {
  delete mFont;
  ClearWidthCheckFonts();
}

// The widget manager's application is used when there is one, the global one otherwise.
void EditWidget::SetCursor(int theCursorNum) {
  WidgetApp* anApp =
      mWidgetManager != nullptr && mWidgetManager->mApp != nullptr ? mWidgetManager->mApp : gWidgetApp;
  if (anApp != nullptr) anApp->SetCursor(theCursorNum);
}

// With a background alpha below 255, MarkDirtyFull is used instead of the plain widget mark.
void EditWidget::MarkDirty() {
  if (GetColor(COLOR_BKG).mAlpha != 255)
    MarkDirtyFull();
  else
    Widget::MarkDirty();
}

// Fonts are duplicated, so callers keep their own. A width-check font given here gets -1, so it is
// checked against mMaxPixels.
void EditWidget::SetFont(Font* theFont, Font* theWidthCheckFont) {
  delete mFont;
  mFont = theFont != nullptr ? theFont->Duplicate() : nullptr;
  ClearWidthCheckFonts();
  if (theWidthCheckFont != nullptr) AddWidthCheckFont(theWidthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* theFont, int theMaxPixels) {
  WidthCheck aCheck;
  aCheck.mFont = theFont->Duplicate();
  aCheck.mWidth = theMaxPixels;
  mWidthCheckList.push_back(aCheck);
}

void EditWidget::ClearWidthCheckFonts() {
  for (WidthCheck& aCheck : mWidthCheckList) delete aCheck.mFont;
  mWidthCheckList.clear();
}

// Puts the caret at the end and the selection's other end at 0, so the whole new text is selected:
// "abc" selects 0 to 3.
void EditWidget::SetText(const TeskString& theText, bool leftPosToZero) {
  mText = theText;
  mCursorPos = static_cast<int>(mText.size());
  mHilitePos = 0;
  if (leftPosToZero)
    mLeftPos = 0;
  else
    FocusCursor(true);
  MarkDirty();
}

const TeskString& EditWidget::GetDisplayString() {
  if (mPasswordChar == 0) return mText;
  // The masked copy is rebuilt only when its length no longer matches the text.
  if (mPasswordText.size() != mText.size()) mPasswordText.assign(mText.size(), mPasswordChar);
  return mPasswordText;
}

// Only ASCII letters, digits and '_' count as word characters.
bool EditWidget::IsPartOfWord(wchar_t theChar) {
  return (theChar >= L'A' && theChar <= L'Z') || (theChar >= L'a' && theChar <= L'z') ||
         (theChar >= L'0' && theChar <= L'9') || theChar == L'_';
}

// Width of the first theCount shown characters; a negative count gives the empty string's width,
// and a count past the end gives the whole string's width.
int EditWidget::DisplayWidth(int theCount) {
  if (mFont == nullptr) return 0;
  return mFont->StringWidth(GetDisplayString().substr(0, std::max(0, theCount)));
}

// Characters are dropped from the end one at a time until the text fits. With no width-check
// fonts, mFont is checked against mMaxPixels. Otherwise each check font is checked against its own
// limit, or against mMaxPixels when that limit is below 1, and a font with no usable limit is
// skipped.
void EditWidget::EnforceMaxPixels() {
  if (mWidthCheckList.empty()) {
    if (mMaxPixels < 1 || mFont == nullptr) return;
    while (!mText.empty() && mFont->StringWidth(mText) > mMaxPixels) mText.pop_back();
    return;
  }
  for (WidthCheck& aCheck : mWidthCheckList) {
    int aLimit = aCheck.mWidth >= 1 ? aCheck.mWidth : mMaxPixels;
    if (aLimit < 1) continue;
    while (!mText.empty() && aCheck.mFont->StringWidth(mText) > aLimit) mText.pop_back();
  }
}

// Scrolls in steps of 10 characters on a big jump, 1 otherwise. Leftward it steps until the caret
// is not before mLeftPos: caret 3 with mLeftPos 25 and big steps goes 15, 5, 0. Rightward it steps
// while the caret's pixel offset from mLeftPos reaches mWidth - 8, the 4-pixel inset each side
// that Draw uses.
void EditWidget::FocusCursor(bool bigJump) {
  int aStep = bigJump ? 10 : 1;
  while (mCursorPos < mLeftPos) {
    mLeftPos = std::max(0, mLeftPos - aStep);
    MarkDirty();
  }
  if (mFont == nullptr) return;
  int aLength = static_cast<int>(GetDisplayString().size());
  while (mWidth > 8 && DisplayWidth(mCursorPos) - DisplayWidth(mLeftPos) >= mWidth - 8) {
    int aNewLeft = std::min(aLength - 1, mLeftPos + aStep);
    // A character nearly as wide as the field can never fit: stop once the text cannot scroll further.
    if (aNewLeft <= mLeftPos) break;
    mLeftPos = aNewLeft;
    MarkDirty();
  }
}

// For each shown character, once x is at least 5 past that character's middle, the caret goes
// after it. With 10-pixel characters from mLeftPos 0, x = 10 gives 1 and x = 20 gives 2. y is
// ignored.
int EditWidget::GetCharAt(int x, int) {
  const TeskString& aString = GetDisplayString();
  int aPos = 0;
  if (mFont == nullptr) return aPos;
  int aLength = static_cast<int>(aString.size());
  for (int i = mLeftPos; i < aLength; i++) {
    TeskString aTail = aString.substr(mLeftPos);
    int aWidth1 = mFont->StringWidth(aTail.substr(0, i - mLeftPos));
    int aWidth2 = mFont->StringWidth(aTail.substr(0, i - mLeftPos + 1));
    if ((aWidth1 + aWidth2) / 2 + 5 <= x) aPos = i + 1;
  }
  return aPos;
}

// Widens a selection over the word at the caret: mHilitePos runs back to the word's start, and
// mCursorPos runs forward past its end. In "foo bar" with the caret at 5, the result selects 4 to
// 7, "bar".
void EditWidget::HiliteWord() {
  const TeskString& aString = GetDisplayString();
  int aLength = static_cast<int>(aString.size());
  if (mCursorPos >= aLength) return;
  mHilitePos = mCursorPos;
  while (mHilitePos > 0 && IsPartOfWord(aString[mHilitePos - 1])) mHilitePos--;
  while (mCursorPos < aLength - 1 && IsPartOfWord(aString[mCursorPos + 1])) mCursorPos++;
  if (mCursorPos < aLength) mCursorPos++;
}

// Leaves the caret at the selection's start, with no selection.
void EditWidget::DeleteSelection() {
  int aStart = std::min(mCursorPos, mHilitePos);
  int anEnd = std::max(mCursorPos, mHilitePos);
  mText.erase(aStart, anEnd - aStart);
  mCursorPos = aStart;
  mHilitePos = -1;
}

void EditWidget::ProcessKey(KeyCode theKey, wchar_t theChar) {
  bool shiftDown = false;
  bool controlDown = false;
  bool commandDown = false;
  if (mWidgetManager != nullptr) {
    shiftDown = mWidgetManager->mKeyDown[KEYCODE_SHIFT];
    controlDown = mWidgetManager->mKeyDown[KEYCODE_CONTROL];
    commandDown = mWidgetManager->mKeyDown[KEYCODE_COMMAND];
  }
  // A lone Shift or Control press changes nothing.
  if (theKey == KEYCODE_SHIFT || theKey == KEYCODE_CONTROL) return;

  bool isNewUndo = false;
  // With Shift, the selection is kept and anchored at the caret before it moves; other keys drop
  // it at the end unless a branch below says otherwise.
  bool dropSelection = !shiftDown;
  if (shiftDown && mHilitePos == -1) mHilitePos = mCursorPos;
  // Snapshot of text, caret and selection, used both to undo a listener's veto and as the undo
  // step.
  TeskString anOldText = mText;
  int anOldCursor = mCursorPos;
  int anOldHilite = mHilitePos;
  int aLength = static_cast<int>(mText.size());

  // Copy uses the shown string, so a password field copies mask characters.
  if (commandDown && theChar == L'c') {
    if (HasSelection()) {
      int aStart = std::min(mCursorPos, mHilitePos);
      int anEnd = std::max(mCursorPos, mHilitePos);
      // The clipboard holds the system's text, UTF-8, as other programs paste it.
      std::string aBytes = TeskStringToUtf8(GetDisplayString().substr(aStart, anEnd - aStart));
      if (gWidgetApp != nullptr) gWidgetApp->CopyToClipboard(aBytes);
    }
    dropSelection = false;
  } else if (commandDown && theChar == L'v') {
    // Paste stops at the first line break and keeps only characters the font draws with nonzero
    // width and the listener allows. The result replaces any selection, and the caret ends after
    // it.
    TeskString aClip = gWidgetApp != nullptr ? Utf8ToTeskString(gWidgetApp->GetClipboard()) : TeskString();
    if (!aClip.empty()) {
      TeskString anInsert;
      for (wchar_t c : aClip) {
        if (c == 13 || c == 10) break;
        if (mFont != nullptr && mFont->CharWidth(c) != 0 &&
            (mListener == nullptr || mListener->AllowChar(mId, c)))
          anInsert += c;
      }
      if (mHilitePos == -1) {
        mText.insert(mCursorPos, anInsert);
      } else {
        int aStart = std::min(mCursorPos, mHilitePos);
        int anEnd = std::max(mCursorPos, mHilitePos);
        mText.replace(aStart, anEnd - aStart, anInsert);
        mCursorPos = aStart;
        mHilitePos = -1;
      }
      mCursorPos += static_cast<int>(anInsert.size());
      isNewUndo = true;
    }
  } else if (commandDown && theChar == L'z') {
    // Undo swaps the current state with the saved one, so a second undo redoes. Setting
    // mLastModifyPos to -1 makes the next typing start a fresh undo step.
    mLastModifyPos = -1;
    std::swap(mText, mUndoText);
    std::swap(mCursorPos, mUndoCursor);
    std::swap(mHilitePos, mUndoHilite);
    dropSelection = false;
  } else if (theKey == KEYCODE_LEFT) {
    // Control-Left skips non-word characters, then the word, landing at the word's start.
    if (controlDown) {
      while (mCursorPos > 0 && !IsPartOfWord(mText[mCursorPos - 1])) mCursorPos--;
      while (mCursorPos > 0 && IsPartOfWord(mText[mCursorPos - 1])) mCursorPos--;
    } else if (shiftDown || mHilitePos == -1) {
      mCursorPos--;
    } else {
      mCursorPos = std::min(mCursorPos, mHilitePos);
    }
  } else if (theKey == KEYCODE_RIGHT) {
    // Control-Right stops just before the next word, and the step below moves into it: in "foo
    // bar" from 0 the loops stop at 3, then the caret goes to 4.
    if (controlDown) {
      while (mCursorPos < aLength - 1 && IsPartOfWord(mText[mCursorPos + 1])) mCursorPos++;
      while (mCursorPos < aLength - 1 && !IsPartOfWord(mText[mCursorPos + 1])) mCursorPos++;
    }
    // Without Shift, a selection collapses to its end; otherwise the caret steps right.
    if (!shiftDown && mHilitePos != -1)
      mCursorPos = std::max(mCursorPos, mHilitePos);
    else
      mCursorPos++;
  } else if (theKey == KEYCODE_BACK) {
    if (aLength > 0) {
      if (HasSelection()) {
        DeleteSelection();
        isNewUndo = true;
      } else {
        // Consecutive backspaces share one undo step. From caret 5, the first leaves the caret at
        // 4 and mLastModifyPos at 3; the next leaves the caret at 3, equal to it, so no new step
        // starts.
        if (mCursorPos > 0) mText.erase(mCursorPos - 1, 1);
        mCursorPos--;
        mHilitePos = -1;
        if (mCursorPos != mLastModifyPos) isNewUndo = true;
        mLastModifyPos = mCursorPos - 1;
      }
    }
  } else if (theKey == KEYCODE_DELETE) {
    if (aLength > 0) {
      if (HasSelection()) {
        DeleteSelection();
        isNewUndo = true;
      } else {
        // Repeated deletes at the same caret share one undo step.
        if (mCursorPos < aLength) mText.erase(mCursorPos, 1);
        if (mCursorPos != mLastModifyPos) isNewUndo = true;
        mLastModifyPos = mCursorPos;
      }
    }
  } else if (theKey == KEYCODE_HOME) {
    mCursorPos = 0;
  } else if (theKey == KEYCODE_END) {
    mCursorPos = aLength;
  } else if (theKey == KEYCODE_RETURN) {
    if (mListener != nullptr) mListener->EditWidgetText(mId, mText);
  } else {
    // A character is accepted only if its code is 32 or above, the font draws it at least 1 pixel
    // wide, and the listener allows it.
    if (theChar >= 32 && mFont != nullptr && mFont->StringWidth(TeskString(1, theChar)) >= 1 &&
        (mListener == nullptr || mListener->AllowChar(mId, theChar))) {
      if (HasSelection()) {
        int aStart = std::min(mCursorPos, mHilitePos);
        int anEnd = std::max(mCursorPos, mHilitePos);
        mText.replace(aStart, anEnd - aStart, TeskString(1, theChar));
        mCursorPos = aStart;
        mHilitePos = -1;
        isNewUndo = true;
      } else {
        mText.insert(mText.begin() + mCursorPos, theChar);
        // Typing merges into one undo step while each character lands right after the last: typed
        // at 2 and then at 3, one step.
        if (mCursorPos != mLastModifyPos + 1) isNewUndo = true;
        mLastModifyPos = mCursorPos;
        mHilitePos = -1;
      }
      mCursorPos++;
      FocusCursor(false);
    } else {
      // Keys that edit nothing keep the selection.
      dropSelection = false;
    }
  }

  // Limits apply after the edit and cut from the end. The caret is then clamped, which also
  // catches the -1 that Left or Backspace at 0 leaves.
  if (mMaxChars != -1 && static_cast<int>(mText.size()) > mMaxChars) mText.resize(mMaxChars);
  EnforceMaxPixels();
  mCursorPos = std::max(0, std::min(mCursorPos, static_cast<int>(mText.size())));
  // A moved caret restarts its blink in the shown phase.
  if (mCursorPos != anOldCursor) {
    mBlinkCount = 0;
    mShowCaret = true;
  }
  FocusCursor(true);
  // A selection of no characters is dropped.
  if (dropSelection || mHilitePos == mCursorPos) mHilitePos = -1;

  // A veto restores text, caret and selection but not mLeftPos, and undo is recorded only for
  // edits the listener accepts.
  if (mListener != nullptr && !mListener->AllowText(mId, mText)) {
    mText = anOldText;
    mCursorPos = anOldCursor;
    mHilitePos = anOldHilite;
  } else if (isNewUndo) {
    mUndoText = anOldText;
    mUndoCursor = anOldCursor;
    mUndoHilite = anOldHilite;
  }
  MarkDirty();
}

void EditWidget::KeyDown(KeyCode theKey) {
  // Only codes outside the ASCII key range are edited here, each after AllowKey; text comes
  // through KeyChar.
  if (theKey < KEYCODE_ASCIIBEGIN || theKey >= KEYCODE_ASCIIEND) {
    if (mListener == nullptr || mListener->AllowKey(mId, theKey)) ProcessKey(theKey, 0);
  }
  Widget::KeyDown(theKey);
}

void EditWidget::KeyChar(wchar_t theChar) {
  // Characters skip AllowKey; ProcessKey filters them with AllowChar.
  ProcessKey(KEYCODE_UNKNOWN, theChar);
  Widget::KeyChar(theChar);
}

bool EditWidget::WantsFocus() { return true; }

void EditWidget::GotFocus() {
  Widget::GotFocus();
  // Focus restarts the caret in its shown phase.
  mShowCaret = true;
  mBlinkCount = 0;
  MarkDirty();
}

void EditWidget::LostFocus() {
  Widget::LostFocus();
  mShowCaret = false;
  MarkDirty();
}

void EditWidget::Update() {
  Widget::Update();
  if (!mHasFocus) return;
  // The caret flips once the count passes mBlinkDelay: with 40, on every 41st update.
  if (++mBlinkCount > mBlinkDelay) {
    MarkDirty();
    mBlinkCount = 0;
    mShowCaret = !mShowCaret;
  }
}

void EditWidget::Resize(int theX, int theY, int theWidth, int theHeight) {
  Widget::Resize(theX, theY, theWidth, theHeight);
  FocusCursor(false);
}

void EditWidget::MouseDown(int x, int y, int theBtnNum, int theClickCount) {
  Widget::MouseDown(x, y, theBtnNum, theClickCount);
  mHilitePos = -1;
  mCursorPos = GetCharAt(x, y);
  // A multi-click selects the word and sets mWordSelecting, so MouseUp selects again at the
  // release point.
  if (theClickCount > 1) {
    mWordSelecting = true;
    HiliteWord();
  }
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y) {
  Widget::MouseDrag(x, y);
  // The first drag anchors the selection where the press put the caret.
  if (mHilitePos == -1) mHilitePos = mCursorPos;
  mCursorPos = GetCharAt(x, y);
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseUp(int x, int y, int theBtnNum, int theClickCount) {
  Widget::MouseUp(x, y, theBtnNum, theClickCount);
  // A click without a drag leaves an empty selection, which is dropped here. After a multi-click,
  // the word under the release point is selected anew.
  if (mHilitePos == mCursorPos) mHilitePos = -1;
  if (mWordSelecting) {
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    mWordSelecting = false;
    HiliteWord();
  }
  MarkDirty();
}

void EditWidget::MouseEnter() {
  Widget::MouseEnter();
  SetCursor(3);
}

void EditWidget::MouseLeave() {
  Widget::MouseLeave();
  SetCursor(0);
}

void EditWidget::Draw(Graphics* g) {
  // Without a font, one is made at draw time from the application and is then owned like a set
  // font.
  if (mFont == nullptr) {
    WidgetApp* anApp =
        mWidgetManager != nullptr && mWidgetManager->mApp != nullptr ? mWidgetManager->mApp : gWidgetApp;
    if (anApp != nullptr) mFont = anApp->CreateSysFont("Arial Unicode MS", 10);
  }
  g->SetColor(GetColor(COLOR_BKG));
  g->FillRect(0, 0, mWidth, mHeight);

  if (mFont != nullptr) {
    const TeskString& aString = GetDisplayString();
    // Text is shown from mLeftPos, clamped to the string's end, and the baseline centres the
    // font's height in the field.
    TeskString aVisible = aString.substr(std::min(static_cast<size_t>(mLeftPos), aString.size()));
    int aTextY = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
    {
      // Drawing on a copy of g keeps the clip local; text is clipped to 4 pixels inside each side.
      Graphics aTextG(*g);
      aTextG.ClipRect(4, 0, mWidth - 8, mHeight);
      aTextG.SetFont(mFont);
      aTextG.SetColor(GetColor(COLOR_TEXT));
      aTextG.DrawString(aVisible, 4, aTextY);
    }
    Graphics aHiliteG(*g);
    aHiliteG.SetFont(mFont);
    // Both ends stand on boundaries between characters, measured alike from the first visible
    // one, so a selection covers exactly its characters whichever way it was made. A bare caret
    // is two pixels wide from the boundary before the cursor's character, and none in its hidden
    // phase; the blink leaves a selection as it is.
    int a = DisplayWidth(mCursorPos) - DisplayWidth(mLeftPos);
    int b;
    if (HasSelection()) {
      b = DisplayWidth(mHilitePos) - DisplayWidth(mLeftPos);
    } else {
      b = mShowCaret ? a + 2 : a;
    }
    // Both ends are clamped to the inner width, the same mWidth - 8 that FocusCursor keeps the
    // caret within.
    a = std::max(0, std::min(a, mWidth - 8));
    b = std::max(0, std::min(b, mWidth - 8));
    // The second pass draws only inside this rectangle. With focus or mShowSelectionUnfocused it
    // draws a highlight fill and highlight text; otherwise it uses the plain text colour, so an
    // unfocused selection looks like normal text.
    aHiliteG.ClipRect(std::min(a, b) + 4, (mHeight - mFont->GetHeight()) / 2, std::abs(b - a),
                      mFont->GetHeight());
    if (mHasFocus || mShowSelectionUnfocused) {
      aHiliteG.SetColor(GetColor(COLOR_HILITE));
      aHiliteG.FillRect(0, 0, mWidth, mHeight);
      aHiliteG.SetColor(GetColor(COLOR_HILITE_TEXT));
    } else {
      aHiliteG.SetColor(GetColor(COLOR_TEXT));
    }
    aHiliteG.DrawString(aVisible, 4, aTextY);
  }
  // The outline is drawn last, over text and highlight.
  g->SetColor(GetColor(COLOR_OUTLINE));
  g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

}  // namespace Tesk
