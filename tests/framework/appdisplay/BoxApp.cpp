/*
 * A test program with a dark backdrop filling its 800 x 600 window and a box widget above it at
 * k_BoxRect, the box holding the focus. Once mRunMillis have passed since the first update, the
 * run shuts itself down.
 */
#include "BoxApp.h"

#include "core/MacUtils.h"
#include "core/NumberText.h"
#include "graphics/Graphics.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

const TRect<int> BoxApp::k_BoxRect(300, 200, 200, 200);

void BoxApp::Backdrop::Draw(Graphics* g) {
  g->SetColor(Color(16, 16, 24));
  g->FillRect(0, 0, mWidth, mHeight);
}

BoxApp::BoxApp() : mRunMillis(0), mStartTick(0) {
  mCompanyName = "Tesk";
  mProductName = "GloamHollow";
  mRegKey = "TeskStarter";
  mTitle = L"Gloam Hollow";
  mWidth = 800;
  mHeight = 600;
  mRunMillis = ReadSecondsVariable("TESK_RUN_SECONDS");
}

// The widgets are members of the app, so they are taken out of the widget manager before they are
// destroyed with it.
BoxApp::~BoxApp() {
  if (mWidgetManager != nullptr) {
    mWidgetManager->RemoveWidget(&mBox);
    mWidgetManager->RemoveWidget(&mBackdrop);
  }
}

void BoxApp::Init() {
  TeskAppBase::Init();
  if (mShutdown) return;
  mBackdrop.Resize(0, 0, mWidth, mHeight);
  mBox.Resize(k_BoxRect);
  mWidgetManager->AddWidget(&mBackdrop);
  mWidgetManager->AddWidget(&mBox);
  mWidgetManager->SetFocus(&mBox);
}

void BoxApp::UpdateFrames() {
  TeskAppBase::UpdateFrames();
  // The run is timed from its first update, however long start-up took.
  if (mUpdateCount == 1) mStartTick = GetTickCount();
  // An mRunMillis of 0 means the run is never ended by time.
  if (mRunMillis != 0 && GetTickCount() - mStartTick >= mRunMillis) Shutdown();
}

}  // namespace Tesk
