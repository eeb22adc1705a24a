// Level dynamics: set-up on entering a location, the per-update step, drawing and clicks.
#include "game/play/LevelDynamics.h"

#include <algorithm>

#include "core/MTRand.h"
#include "game/play/DistractionSupport.h"
#include "game/play/LevelData.h"
#include "game/play/Spotlight.h"
#include "game/shell/GameApp.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "graphics/Graphics.h"
#include "graphics/ParticleSystem.h"
#include "widgets/WidgetManager.h"

using Tesk::Rand;

namespace {

// The particle type given to every location effect this file creates; killEffects checks it so
// that only an effect of this type is killed through a kept pointer.
constexpr int k_effectType = 17;
// Visit counts above 4 share the last fairy count: setUpActors clamps the index, so visit 7 reads
// index 4 and gets 25 fairies.
constexpr int k_maxVisitIndex = 4;

// A rectangle passed as x, y, width and height to PARTICLE::createSystem.
struct EffectArea {
  int x, y, w, h;
};
// Location 6 fills all four slots of m_effects, on every visit.
const EffectArea k_location6Effects[4] = {
    {172, 332, 214, 160}, {210, 489, 382, 111}, {552, 319, 242, 109}, {434, 38, 146, 50}};
// Location 7 has a single effect, in slot 0, and only from a given visit on.
const EffectArea k_location7Effect = {670, 488, 88, 65};

// A location animation of the shared sheet 7 (2 rows of 8), from a random frame.
void setLocationAnim(ANIM::AnimationBasic& theAnim, int x, int y) {
  // If the sheet cannot be set, the animation stays as cleared by setNewLocation, and draw and
  // update skip over nothing else.
  if (!DISTRACTION::setSheet(theAnim, Tesk::GameApp::s_images[7], 16, 10, ANIM::Play, 2, 8)) return;
  theAnim.setXY(x, y);
  // A random start frame from 0 to 15 keeps two animations of one location from running in step.
  theAnim.setFrame(Rand() % 16);
}

void setSpotlight(ANIM::AnimationBasic& theAnim, int theFrames) {
  if (!DISTRACTION::setSheet(theAnim, Tesk::ANIM_SPOTLIGHT, theFrames, 20, ANIM::PingPong, 1, 3)) return;
  // Location 9 passes 3 frames and location 12 passes 2, so the start frame is 0 to 2 or 0 to 1.
  theAnim.setFrame(Rand() % theFrames);
}

}  // namespace

// Indexed by the visit count clamped to k_maxVisitIndex.
const uint32_t LevelDynamics::k_numFairiesPerVisit[5] = {15, 18, 22, 25, 25};
int LevelDynamics::s_locationAt = 0;
Tesk::GameApp* LevelDynamics::s_gameApp = nullptr;

// A new object is outside any location, with both dark locations fully dark.
LevelDynamics::LevelDynamics()
    : m_state(OUTSIDE_LOCATION),
      m_effects(),
      m_numConstantLoops(0),
      m_numTimedLoops(0),
      m_numOnePlays(0),
      m_constantLoops(),
      m_timedLoops(),
      m_timedCountdown(),
      m_timedPlaying(),
      m_timedPlayBase(),
      m_timedPlayRange(),
      m_timedSilenceBase(),
      m_timedSilenceRange(),
      m_onePlays(),
      m_onePlayCountdown(),
      m_onePlayDelayBase(),
      m_onePlayDelayRange(),
      m_darkness9(k_fullDarkness),
      m_darkness12(k_fullDarkness),
      m_darknessCounter9(0),
      m_darknessCounter12(0),
      m_darknessClearing9(false),
      m_darknessClearing12(false),
      m_repelTimers() {}

LevelDynamics::~LevelDynamics() {}

// The level data argument is not used; every repel timer, index 0 included, goes back to 0, so no
// spell carries into the new level.
void LevelDynamics::reset(LevelData*) {
  m_state = OUTSIDE_LOCATION;
  m_darkness9 = m_darkness12 = k_fullDarkness;
  // A new level starts dark everywhere: no clearing left over from the last one.
  m_darknessCounter9 = m_darknessCounter12 = 0;
  m_darknessClearing9 = m_darknessClearing12 = false;
  std::fill(m_repelTimers, m_repelTimers + k_numRepelTimers, uint16_t{0});
}

uint16_t LevelDynamics::repelTimerOf(int theId) const {
  // Ids outside 1 to k_maxLocations give 0 and never index the array, so callers may pass
  // s_locationAt before any location is set.
  return theId >= 1 && theId <= k_maxLocations ? m_repelTimers[theId] : 0;
}

void LevelDynamics::setNewLocation(int theId, Tesk::GameApp* theApp) {
  // Set up again (distractions back on) without leaving first: the old sounds go.
  releaseSounds();
  // Fairies go back to none, so a location without fairies shows none left from the last one.
  m_fairies.init(Fairies::k_kindNone, Fairies::k_maxFairies);
  s_locationAt = theId;
  m_state = IN_LOCATION;
  // The sound counts start at 0 for loadLocationSounds to fill again.
  m_numConstantLoops = m_numTimedLoops = m_numOnePlays = 0;

  LevelData* aLevel = theApp != nullptr ? theApp->getLevelData() : nullptr;
  LocationData* aLocation = aLevel != nullptr ? aLevel->getLocationDataLevDynamic(theId) : nullptr;
  // Without level or location data the location is set up as on visit 0.
  const int aVisits = aLocation != nullptr ? aLocation->m_visitCount : 0;
  // The timer is read, not restarted: update keeps counting it down while the player is elsewhere,
  // so coming back mid-spell finds the location still repelled.
  const bool isRepelled = repelTimerOf(theId) != 0;

  // Every actor kind is switched off and emptied before set-up so nothing of the previous location
  // is left running.
  SpookyEyes::setActive(false);
  BookBird::setActive(false);
  Spider::setActive(false);
  Tree::setActive(false);
  EyeFire::setActive(false);
  EyeChaser::setActive(false);
  for (BookBird& aBook : m_books) aBook.setNullState();
  for (Spider& aSpider : m_spiders) aSpider.setNullState();
  // The slots are emptied here for startLocationEffects to fill again.
  std::fill(m_effects, m_effects + 4, nullptr);
  for (ANIM::AnimationBasic& anAnim : m_locationAnims) anAnim.clear();
  m_spotlightAnim.clear();

  loadLocationSounds(theId);
  setUpActors(theId, aVisits);

  // A location entered while its spell runs is quieted the way repel does it: effects killed,
  // animations paused, and the fairies of 3, 8 and 10 driven off.
  if (isRepelled) {
    killEffects();
    pauseLocationAnims();
    if (theId == 3 || theId == 8 || theId == 10) m_fairies.repel();
  }
  // The flag keeps the constant loops silent while the spell lasts.
  startSounds(isRepelled);
  Tesk::ProfileData* aProfile = theApp != nullptr ? theApp->getProfileData() : nullptr;
  // With distractions off in the profile, the actors just set up are switched off again; the
  // ambient sounds stay.
  if (aProfile != nullptr && aProfile->getDistractionsOff()) toggleDistractions(true, theApp);
}

void LevelDynamics::setUpActors(int theId, int theVisits) {
  const int v = theVisits;
  // For example visit 2 reads index 2 and gets 22 fairies.
  const int aFairies = static_cast<int>(k_numFairiesPerVisit[std::min(v, k_maxVisitIndex)]);
  // Spider columns: one over the whole play area, or a left and a right half.
  auto OneSpider = [this] { m_spiders[0].init(0, 640); };
  auto TwoSpiders = [this](int theRightWidth) {
    m_spiders[0].init(0, 320);
    m_spiders[1].init(340, theRightWidth);
  };
  auto Books = [this](int theCount) {
    for (int i = 0; i < theCount && i < 3; ++i) m_books[i].init();
  };
  switch (theId) {
    case 1:
      m_eyeFire.init(1);
      // Visit 0 has no spiders, visit 1 one, visit 2 and later two.
      if (v == 1) OneSpider();
      if (v >= 2) TwoSpiders(320);
      break;
    case 2:
      m_eyeChaser.init();
      if (v == 1) OneSpider();
      if (v >= 2) TwoSpiders(320);
      // Both areas are set on spider 0 whether it covers the whole width or only the left half.
      if (v >= 1) {
        m_spiders[0].setInvalidArea(75, 23);
        m_spiders[0].setInvalidArea(280, 16);
      }
      setLocationAnim(m_locationAnims[0], 219, 102);
      setLocationAnim(m_locationAnims[1], 422, 111);
      break;
    case 3:
      if (v >= 2) m_eyeFire.init(3);
      if (v >= 1) m_fairies.init(1, aFairies);
      break;
    case 4:
      m_spookyEyes.init(4);
      // Visit 0 gives 1 book, visit 1 gives 2, later visits 3; Books never inits more than 3.
      Books(v == 0 ? 1 : v == 1 ? 2 : 3);
      break;
    case 5:
      m_spookyEyes.init(5);
      // Here visit 0 has no books.
      Books(std::min(v, 3));
      break;
    case 6:
      if (v >= 1) m_eyeFire.init(6);
      if (v == 2) OneSpider();
      if (v >= 3) TwoSpiders(320);
      if (v >= 2) m_spiders[0].setInvalidArea(203, 40);
      // The last argument only matters for location 7: its effect starts on visit 2 here, while
      // repelCompleted passes 1.
      startLocationEffects(6, v, 2);
      break;
    case 7:
      if (v == 1) {
        OneSpider();
        m_spiders[0].setInvalidArea(445, 25);
      }
      if (v >= 2) {
        TwoSpiders(294);
        m_spiders[1].setInvalidArea(445, 25);
      }
      startLocationEffects(7, v, 2);
      setLocationAnim(m_locationAnims[0], 592, 249);
      setLocationAnim(m_locationAnims[1], 774, 218);
      m_locationAnims[1].setScaledSize(1.4f);
      break;
    case 8:
      if (v >= 1) m_eyeFire.init(8);
      m_fairies.init(Fairies::k_kindSmall, aFairies);
      break;
    case 9:
      if (v == 1) OneSpider();
      if (v >= 2) TwoSpiders(320);
      if (v >= 1) m_spiders[0].setInvalidArea(271, 33);
      // A 6-frame single-row sheet drawn 1.35 times its cell height, truncated: a 40-pixel cell is
      // drawn 54 pixels high.
      if (DISTRACTION::setSheet(m_locationAnims[2], Tesk::ANIM_FIRE1, 6, 10, ANIM::Play, 1, 6)) {
        m_locationAnims[2].setXY(414, 71);
        m_locationAnims[2].setFrame(Rand() % 6);
        m_locationAnims[2].setWH(m_locationAnims[2].getCellWidth(),
                                 static_cast<int>(1.35f * m_locationAnims[2].getCellHeight()));
      }
      setSpotlight(m_spotlightAnim, 3);
      break;
    case 10:
      m_tree.init();
      if (v >= 2) m_eyeFire.init(10);
      m_fairies.init(1, aFairies);
      break;
    case 11:
      if (v >= 1) m_spookyEyes.init(11);
      Books(v == 0 ? 1 : v == 1 ? 2 : 3);
      break;
    case 12:
      setSpotlight(m_spotlightAnim, 2);
      if (v >= 1) TwoSpiders(320);
      // The tests run in the other order but give the same result: one spider on visit 0, two
      // later.
      if (v == 0) OneSpider();
      break;
    default:
      break;
  }
}

void LevelDynamics::startLocationEffects(int theId, int theVisits, int theFromVisit7) {
  if (theId == 6) {
    for (int i = 0; i < 4; ++i) {
      const EffectArea& e = k_location6Effects[i];
      // The pointers are kept only so that killEffects can end these effects.
      m_effects[i] = PARTICLE::createSystem(e.x, e.y, k_effectType, e.w, e.h, nullptr);
    }
  } else if (theId == 7 && theVisits >= theFromVisit7) {
    const EffectArea& e = k_location7Effect;
    m_effects[0] = PARTICLE::createSystem(e.x, e.y, k_effectType, e.w, e.h, nullptr);
  }
}

void LevelDynamics::killEffects() {
  for (PARTICLE::ParticleSystem*& anEffect : m_effects) {
    // Only our own record: a stale one may belong to somebody else by now.
    if (anEffect != nullptr && anEffect->m_type == k_effectType) anEffect->kill();
    // The slot is cleared whether or not the effect was killed.
    anEffect = nullptr;
  }
}

void LevelDynamics::pauseLocationAnims() {
  // They stay paused until repelCompleted unpauses them.
  for (ANIM::AnimationBasic& anAnim : m_locationAnims) anAnim.changeState(ANIM::Paused);
}

// Leaving stops drawing through m_state; spiders, eyes and effects are not touched here but are
// reset on the next setNewLocation.
void LevelDynamics::exitLocationToMap() {
  m_state = OUTSIDE_LOCATION;
  m_fairies.kill();
  m_tree.cleanup();
  for (BookBird& aBook : m_books) aBook.cleanup();
  releaseSounds();
}

// Actors update every call, inside a location or not, and take the current location's repel flag.
void LevelDynamics::update(Tesk::GameApp* theApp) {
  const bool r = isRepellingAtLocation();
  Tesk::WidgetManager* aManager = theApp != nullptr ? theApp->mWidgetManager : nullptr;
  m_spookyEyes.update(r);
  for (BookBird& aBook : m_books) aBook.update(r);
  for (Spider& aSpider : m_spiders) aSpider.update(r);
  m_tree.update(r);
  m_eyeFire.update(r);
  m_eyeChaser.update(r, aManager);
  for (ANIM::AnimationBasic& anAnim : m_locationAnims) anAnim.update();
  updateSounds(r);

  LevelData* aLevel = theApp != nullptr ? theApp->getLevelData() : nullptr;
  if (aLevel == nullptr) return;
  for (int anId = 1; anId <= k_maxLocations; ++anId) {
    if (aLevel->getLocationDataLevDynamic(anId) == nullptr) continue;
    // A timer is only decremented while non-zero, so repelCompleted runs once, on the update that
    // takes it from 1 to 0.
    if (m_repelTimers[anId] != 0 && --m_repelTimers[anId] == 0) repelCompleted(anId, theApp);
    // Fairies update once per call, and only for fairy locations 3, 8 and 10 while inside the
    // current one.
    if ((anId == 3 || anId == 8 || anId == 10) && anId == s_locationAt && m_state == IN_LOCATION)
      m_fairies.update(r);
    if (anId == k_darkIds[0]) updateDarkness(m_darkness9, m_darknessCounter9, m_darknessClearing9, anId);
    if (anId == k_darkIds[1]) updateDarkness(m_darkness12, m_darknessCounter12, m_darknessClearing12, anId);
  }
}

// The order is the layering: eyes before colorizing is turned on, darkness over the actors, books
// drawn last above it; PopState restores the colorize setting.
void LevelDynamics::draw(Tesk::Graphics* g, Tesk::GameApp* theApp, float theAlpha) {
  if (m_state != IN_LOCATION) return;
  g->PushState();
  m_spookyEyes.draw(g, theAlpha);
  g->SetColorizeImages(true);
  for (ANIM::AnimationBasic& anAnim : m_locationAnims) anAnim.draw(g, theAlpha);
  for (Spider& aSpider : m_spiders) aSpider.draw(g, theAlpha);
  m_tree.draw(g, theAlpha);
  m_eyeFire.draw(g, theAlpha);
  m_eyeChaser.draw(g, theAlpha);
  m_fairies.render(g, theAlpha);
  if (s_locationAt == k_darkIds[0] || s_locationAt == k_darkIds[1]) {
    Tesk::WidgetManager* aManager = theApp != nullptr ? theApp->mWidgetManager : nullptr;
    // Without a widget manager the spotlight sits at 470, 300.
    const int x = aManager != nullptr ? aManager->mLastMouseX : 470;
    const int y = aManager != nullptr ? aManager->mLastMouseY : 300;
    // The darkness is only drawn when setSpotlight gave the animation a sheet.
    if (!m_spotlightAnim.isInactive())
      Spotlight::draw(g, x, y, s_locationAt == k_darkIds[0] ? m_darkness9 : m_darkness12, &m_spotlightAnim);
  }
  for (BookBird& aBook : m_books) aBook.draw(g, theAlpha);
  g->PopState();
}

bool LevelDynamics::clickedOnTest(int x, int y, Tesk::GameApp* theApp) {
  // Books are tested before spiders and the first hit stops the search, so a click where a book
  // overlaps a spider goes to the book.
  for (BookBird& aBook : m_books)
    if (aBook.clickedOnTest(x, y, theApp)) return true;
  for (Spider& aSpider : m_spiders)
    if (aSpider.clickedOnTest(x, y, theApp)) return true;
  return false;
}
