// The chant game: word-part tiles scattered over the field, a target chant on the side bar,
// and Cast, which compares the letters of the chosen parts with the target's. Tiles fade out and
// in, and now and then two of them fly to each other's places.
#include <algorithm>

#include "core/MTRand.h"
#include "game/play/Math.h"
#include "game/play/MiniGame.h"
#include "game/shell/AppAccess.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLog.h"
#include "game/shell/GameStrings.h"
#include "game/shell/GameText.h"
#include "game/shell/PopupBox.h"
#include "game/shell/ProfileData.h"
#include "game/shell/ResourceIds.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Particles.h"
#include "widgets/OrvoButtonWidget.h"

namespace Tesk {

namespace {

// Cap on the tiles findWordAt collects under one point; once ten boxes contain the point the scan
// stops and later tiles are never considered.
constexpr int k_maxCandidates = 10;
// Once the string reaches this length addAndAlphabetize drops the remaining letters, for the
// target and for a cast alike.
constexpr size_t k_maxLetters = 199;  // the sorting buffer holds 200 characters

// A missing image counts as zero in size, so offset and layout arithmetic still runs for it.
int WidthOf(const Image* theImage) { return theImage != nullptr ? theImage->GetWidth() : 0; }
int HeightOf(const Image* theImage) { return theImage != nullptr ? theImage->GetHeight() : 0; }

// Showing and enabling go together, as do hiding and disabling, so a hidden button takes no
// clicks; a null button is ignored.
void SetButton(OrvoButtonWidget* theButton, bool isOn) {
  if (theButton == nullptr) return;
  theButton->SetVisible(isOn);
  theButton->SetDisabled(!isOn);
}

}  // namespace

// Parts a chant needs, indexed by chantPartsToFind from the level; difficulty 2 adds two to the
// entry.
const uint8_t MiniGame::k_numWordPartsToFind[6] = {4, 5, 6, 7, 8, 9};

// Entry i is the text of word part i. setupChantGame gives the tile for part i the image
// m_images[i] and partIndex i, and buttons, target and cast all read text through partIndex.
const wchar_t* const MiniGame::s_wordGameStringList[k_chantTiles] = {
    L"abba",    L"ata",     L"ast",    L"astcar", L"ba",       L"bam",    L"bay",    L"bell", L"bar",
    L"bellray", L"baracca", L"cast",   L"cray",   L"carque",   L"dab",    L"dar",    L"dao",  L"emucar",
    L"ezza",    L"er",      L"ergrue", L"fin",    L"fur",      L"fye",    L"flay",   L"gaur", L"gip",
    L"grue",    L"gipyaos", L"harra",  L"hoat",   L"harratao", L"icca",   L"izzo",   L"iz",   L"ita",
    L"joul",    L"jarfur",  L"jarrit", L"kaesor", L"kae",      L"kii",    L"la",     L"lyos", L"lidab",
    L"layol",   L"mo",      L"melcar", L"mel",    L"nir",      L"nirkae", L"nirfye", L"ot",   L"oay",
    L"otjar",   L"pia",     L"por",    L"qui",    L"quor",     L"quixao", L"ray",    L"rit",  L"ryol",
    L"raydao",  L"sor",     L"soriz",  L"racca",  L"taosor",   L"tao",    L"tam",    L"tai",  L"tsor",
    L"upo",     L"ur",      L"urcray", L"va",     L"vir",      L"virray", L"waz",    L"wor",  L"xor",
    L"xala",    L"xao",     L"yaos",   L"yol",    L"yoldab",   L"zia",    L"zam",    L"zoa",  L"zo"};

// Offsets tried around a click when several tile boxes hold the point: the point itself first,
// then its four neighbours.
const MiniGame::PixelOffset MiniGame::extendedPixelDatamapTest[5] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// Insertion sort by letter: each letter goes before the first letter greater than it, so the
// string stays sorted. Two such strings are equal exactly when they hold the same letters.
// Example: "ba" gives "ab", then "cast" gives "aabcst".
void MiniGame::addAndAlphabetize(std::wstring& theLetters, const wchar_t* thePart) {
  if (thePart == nullptr) return;
  for (const wchar_t* p = thePart; *p != 0 && theLetters.size() < k_maxLetters; ++p) {
    const auto aPlace = std::find_if(theLetters.begin(), theLetters.end(), [p](wchar_t c) { return c > *p; });
    theLetters.insert(aPlace, *p);
  }
}

// During a swap flight (bit 0 of swapWord set) the two flying tiles report their moving float
// positions, so drawing and hit tests follow them. Every other tile, and these two once the flight
// ends, sits at its base point plus offset.
void MiniGame::getTilePosition(const WordStruct* theTile, int* x, int* y) {
  if ((m_swap.swapWord & 1) != 0) {
    for (int k = 0; k < 2; ++k) {
      if (m_swap.tile[k] != theTile) continue;
      *x = static_cast<int>(m_swap.posX[k]);
      *y = static_cast<int>(m_swap.posY[k]);
      return;
    }
  }
  *x = theTile->x + theTile->xOffset;
  *y = theTile->y + theTile->yOffset;
}

// Index 0 to 5 of the fade slot holding this tile, or -1 when none does.
int MiniGame::getFadeSlotOf(const WordStruct* theTile) {
  for (int s = 0; s < 6; ++s)
    if (m_wordFades[s].tile == theTile) return s;
  return -1;
}

// The offset first centres the image on the tile's x. For a range of 3 or more it adds a random
// shift in -q/2 .. q/2-1, with q two thirds of the range (range 30: q is 20, shift -10..9); q is
// then at least 2, so the modulo never divides by zero. Finally the image is kept between the side
// bar and k_chantFieldRight, the side bar check coming first.
void MiniGame::setWordXOffset(WordStruct* theTile, int theRange) {
  const int w = WidthOf(theTile->image);
  int anOffset = -(w / 2);
  if (theRange > 2) {
    const int q = 2 * theRange / 3;
    anOffset += Rand() % q - q / 2;
  }
  if (theTile->x + anOffset >= k_sideBarWidth) {
    if (theTile->x + anOffset + w > k_chantFieldRight) anOffset = k_chantFieldRight - w - theTile->x;
  } else {
    anOffset = k_sideBarWidth - theTile->x;
  }
  theTile->xOffset = static_cast<int8_t>(anOffset);
}

// As setWordXOffset, vertically: centred on y with the same jitter, then held inside 0 ..
// k_chantFieldBottom. The top check comes first, so an image taller than the field keeps its top
// at 0.
void MiniGame::setWordYOffset(WordStruct* theTile, int theRange) {
  const int h = HeightOf(theTile->image);
  int anOffset = -(h / 2);
  if (theRange > 2) {
    const int q = 2 * theRange / 3;
    anOffset += Rand() % q - q / 2;
  }
  if (theTile->y + anOffset < 0) {
    anOffset = -theTile->y;
  } else if (theTile->y + anOffset + h > k_chantFieldBottom) {
    anOffset = k_chantFieldBottom - h - theTile->y;
  }
  theTile->yOffset = static_cast<int8_t>(anOffset);
}

// A restored game keeps its saved tiles, selection and swap state and only relinks images through
// partIndex. A new game clears the tiles and places the first theParts parts (at most
// k_chantTiles) on random tiles and grid cells. It then draws the target chant from those same
// parts. Both paths restart the six fades and the particle system.
void MiniGame::setupChantGame(bool isRestored, int theParts) {
  // Emptied before setNewWordFade runs, so stale pointers from a previous game don't make tiles
  // look busy.
  for (WordFadeSlot& aSlot : m_wordFades) aSlot.tile = nullptr;
  if (isRestored) {
    // A partIndex at or past k_chantTiles marks an unused tile slot, which gets no image and is
    // skipped by drawing and hit tests.
    for (WordStruct& t : m_tiles) t.image = t.partIndex < k_chantTiles ? m_images[t.partIndex] : nullptr;
  } else {
    const int n = std::min(theParts, k_chantTiles);
    // Grid cells already holding a part, by column then row.
    bool isTaken[k_chantColumns][k_chantRows] = {};
    for (WordStruct& t : m_tiles) t = WordStruct();
    for (int i = 0; i < n; ++i) {
      // Random tile slot, stepping on to the next empty one; n never exceeds k_chantTiles, so an
      // empty slot remains.
      int t = Rand() % k_chantTiles;
      while (m_tiles[t].image != nullptr) t = (t + 1) % k_chantTiles;
      WordStruct& aTile = m_tiles[t];
      aTile.image = m_images[i];
      // Cell search: from a random row r, wrap through the rows of column c. When that column is
      // full, move to the next column, wrapping, and scan from r again. Example with 4 rows and r
      // = 2: rows 2, 3, 0, 1.
      const int r = Rand() % k_chantRows;
      int c = Rand() % k_chantColumns;
      int aRow = -1;
      for (int aColumns = 0; aColumns < k_chantColumns && aRow < 0; ++aColumns) {
        for (int k = 0; k < k_chantRows; ++k) {
          if (!isTaken[c][(r + k) % k_chantRows]) {
            aRow = (r + k) % k_chantRows;
            break;
          }
        }
        if (aRow < 0) c = (c + 1) % k_chantColumns;
      }
      aTile.x = static_cast<int16_t>(k_chantColumnX + k_chantColumnPitch * c);
      // The jitter range is 71 less the image size less 5, so larger images wander less inside
      // their cell.
      setWordXOffset(&aTile, 71 - WidthOf(aTile.image) - 5);
      aTile.y = static_cast<int16_t>(k_chantRowY + k_chantRowPitch * aRow);
      setWordYOffset(&aTile, 71 - HeightOf(aTile.image) - 5);
      aTile.partIndex = static_cast<uint32_t>(i);
      aTile.visible = 1;
      isTaken[c][aRow] = true;
    }

    m_numPartsToFind = chantPartsToFind(getLevel(), getDifficulty());
    // A block with fewer parts than the chant needs would never finish picking them.
    if (m_numPartsToFind > n) {
      GameLog("mini-game: only %d word parts for a chant of %d", n, m_numPartsToFind);
      m_numPartsToFind = n;
    }
    m_targetText.clear();
    m_targetLetters.clear();
    // Distinct indices below n: each draw is redone until it is new, and m_numPartsToFind is at
    // most n, so the loop ends. Every index below n is a placed tile, so the target can always be
    // built from the field.
    int aPicked[k_maxChosen] = {};
    int aRun = 0;
    for (int j = 0; j < m_numPartsToFind; ++j) {
      int p = 0;
      bool isRepeat = true;
      while (isRepeat) {
        p = Rand() % n;
        isRepeat = std::find(aPicked, aPicked + j, p) != aPicked + j;
      }
      aPicked[j] = p;
      m_targetText += s_wordGameStringList[p];
      addAndAlphabetize(m_targetLetters, s_wordGameStringList[p]);
      // aRun counts parts since the last space. After a part that directly followed another, a
      // space is forced; otherwise one comes one time in three, so no more than two parts run
      // together. The text may end in a space; m_targetLetters holds no spaces.
      if (aRun == 1 || Rand() % 3 == 0) {
        m_targetText += L' ';
        aRun = 0;
      } else {
        ++aRun;
      }
    }
    m_selectedCount = 0;
    std::fill(m_selected, m_selected + k_maxChosen, nullptr);
    m_swap = SwapRecord();
    // swapWord keeps the countdown above bit 0 and the moving flag in bit 0; a new game starts
    // idle with a full wait.
    m_swap.swapWord = static_cast<uint32_t>(getSwapTime()) << 1;
  }
  // Runs on both paths, refilling the slots emptied above.
  for (int s = 0; s < 6; ++s) setNewWordFade(s);
  // Created with type 10, the type updateWordParticleSystem picks for fewer than three selected
  // parts.
  m_wordParticles =
      PARTICLE::createSystem(k_sideBarWidth, 0, 10, k_chantFieldRight - k_sideBarWidth, 460, nullptr);
  // Chants of more than eight parts give every part button FONT_MEDIUM, others FONT_INTRO_TEXT;
  // sortAndDisplayWordPartButtons then measures with the first button's font.
  Font* aFont = m_numPartsToFind > 8 ? FONT_MEDIUM : FONT_INTRO_TEXT;
  for (OrvoButtonWidget* aButton : m_partButtons)
    if (aButton != nullptr) aButton->SetFont(aFont);
  // Only a restored game can start with parts already selected, so only then are buttons and
  // particles rebuilt from m_selected.
  if (isRestored) {
    sortAndDisplayWordPartButtons();
    updateWordParticleSystem();
  }
}

void MiniGame::sortAndDisplayWordPartButtons() {
  Font* aFont = m_partButtons[0] != nullptr ? m_partButtons[0]->mFont : nullptr;
  const int h = aFont != nullptr ? aFont->GetAscent() : 0;
  const int aGap = aFont != nullptr ? aFont->StringWidth(L" ") : 0;
  int x = 300, y = 500;
  for (int i = 0; i < k_maxChosen; ++i) {
    OrvoButtonWidget* b = m_partButtons[i];
    if (b == nullptr) continue;
    if (i >= m_selectedCount) {
      b->mLabel.clear();
      SetButton(b, false);
      continue;
    }
    b->mLabel = s_wordGameStringList[m_selected[i]->partIndex];
    const int w = aFont != nullptr ? aFont->StringWidth(b->mLabel) : 0;
    if (x + w > 640) {
      x = 300;
      y += h + h / 2;
    }
    b->Resize(x, y, w, h);
    SetButton(b, true);
    x += w + aGap;
  }
}

// Box test first on every visible tile at its drawn position. A single hit is returned without a
// pixel test, and several hits are settled pixel by pixel in tile order. No hit, or no opaque
// pixel near the point, gives null.
WordStruct* MiniGame::findWordAt(int x, int y) {
  WordStruct* aCandidates[k_maxCandidates];
  int aCount = 0;
  for (WordStruct& t : m_tiles) {
    if (t.image == nullptr || !t.visible) continue;
    int tx, ty;
    getTilePosition(&t, &tx, &ty);
    if (!MATH::BBPointTest(x, y, tx, ty, t.image->GetWidth(), t.image->GetHeight())) continue;
    aCandidates[aCount++] = &t;
    if (aCount == k_maxCandidates) break;
  }
  if (aCount == 1) return aCandidates[0];
  // Where boxes overlap, the first tile with a pixel of its own at or beside the point.
  for (int i = 0; i < aCount; ++i)
    for (const PixelOffset& d : extendedPixelDatamapTest)
      if (basicPixelWordTest(x + d.dx, y + d.dy, aCandidates[i])) return aCandidates[i];
  return nullptr;
}

// Picks are taken only while the chant still needs parts, and only inside x from the side bar to
// 800 and y 0 to 600. A picked tile is hidden and appended. Clear appears with the first part and
// Cast when the count is met. Once full, a click right of the side bar above y 480 shows a hint
// instead.
void MiniGame::testForWordPress(const int& x, const int& y) {
  if (m_selectedCount < m_numPartsToFind && x >= k_sideBarWidth && x < 800 && y >= 0 && y < 600) {
    WordStruct* aChosen = findWordAt(x, y);
    if (aChosen == nullptr) return;
    m_selected[m_selectedCount++] = aChosen;
    aChosen->visible = 0;
    if (m_selectedCount == 1) SetButton(m_clearButton, true);
    if (m_selectedCount == m_numPartsToFind) SetButton(m_castButton, true);
    playSampleOf(m_app, SFX_CHANT_CLICK);
    updateWordParticleSystem();
    sortAndDisplayWordPartButtons();
  } else if (m_selectedCount >= m_numPartsToFind && x >= k_sideBarWidth && y < 480) {
    pauseWithPopup(POPUP_HINT_CHANT_CANNOT_ADD_MORE);
  }
}

// Hit test against the tile's image at its current drawn position, so a flying tile is tested
// where it is seen.
bool MiniGame::basicPixelWordTest(const int& x, const int& y, WordStruct* theTile) {
  if (theTile == nullptr || theTile->image == nullptr) return false;
  int tx, ty;
  getTilePosition(theTile, &tx, &ty);
  const int rx = x - tx, ry = y - ty;
  // Off the image to the side would read the neighbouring row.
  if (rx < 0 || rx >= theTile->image->GetWidth()) return false;
  return MATH::BBImageTest(rx, ry, theTile->image) != 0;
}

// Part buttons use ids from 100 upward, id 100 + i meaning the i-th selected part; other ids are
// ignored. The tile returns to the field and later parts shift down, keeping their order. Cast is
// hidden because the chant is no longer complete.
void MiniGame::removeWordPart(int theId) {
  const int i = theId - 100;
  if (i < 0 || i >= k_maxChosen || i >= m_selectedCount) return;
  m_selected[i]->visible = 1;
  for (int k = i; k + 1 < m_selectedCount; ++k) m_selected[k] = m_selected[k + 1];
  m_selected[--m_selectedCount] = nullptr;
  playSampleOf(m_app, SFX_CHANT_BACK);
  sortAndDisplayWordPartButtons();
  if (m_castButton != nullptr && m_castButton->mVisible) SetButton(m_castButton, false);
  if (m_selectedCount == 0) SetButton(m_clearButton, false);
  updateWordParticleSystem();
}

// Returns all selected tiles to the field; only the count is reset, and every reader of m_selected
// here stops at the count.
void MiniGame::clearButtonPressed() {
  playSampleOf(m_app, SFX_CHANT_BACK);
  for (int i = 0; i < m_selectedCount; ++i) m_selected[i]->visible = 1;
  m_selectedCount = 0;
  sortAndDisplayWordPartButtons();
  if (m_castButton != nullptr && m_castButton->mVisible) SetButton(m_castButton, false);
  SetButton(m_clearButton, false);
  updateWordParticleSystem();
}

// Only sorted letters are compared, so any choice of parts holding exactly the target's letters
// passes, even if they are not the parts the target was built from. Only the first
// m_numPartsToFind selected parts count.
void MiniGame::castButtonPressed() {
  std::wstring aLetters;
  for (int i = 0; i < m_numPartsToFind && i < m_selectedCount; ++i)
    addAndAlphabetize(aLetters, s_wordGameStringList[m_selected[i]->partIndex]);
  if (aLetters == m_targetLetters) {
    // State 4 is also what the potion game sets on reaching its target.
    setGameState(4);
    playSampleOf(m_app, SFX_MINIGAME_PASSED);
  } else {
    // A failed cast returns every part to the field. The failure hint shows only with help boxes
    // on, and once per profile through hint block 15.
    SetButton(m_clearButton, false);
    SetButton(m_castButton, false);
    playSampleOf(m_app, SFX_REPEL_COMPLETED);
    for (int i = 0; i < m_selectedCount; ++i) m_selected[i]->visible = 1;
    m_selectedCount = 0;
    sortAndDisplayWordPartButtons();
    ProfileData* aProfile = profileOf(m_app);
    if (aProfile != nullptr && aProfile->getHelpBox() && !aProfile->getHintBlock(15)) {
      pauseWithPopup(POPUP_HINT_CHANT_FAILED);
      aProfile->setHintBlock(15);
    }
  }
  updateWordParticleSystem();
}

// The particle type grows with the selection: 0-2 parts give 10, 3-5 give 11, 6-7 give 12, 8-11
// give 13, 12 or more give 14. An existing system is changed rather than replaced.
void MiniGame::updateWordParticleSystem() {
  const int n = m_selectedCount;
  const int aType = n < 3 ? 10 : n <= 5 ? 11 : n <= 7 ? 12 : n <= 11 ? 13 : 14;
  if (m_wordParticles != nullptr)
    m_wordParticles = PARTICLE::modifySystem(aType, m_wordParticles);
  else
    m_wordParticles =
        PARTICLE::createSystem(k_sideBarWidth, 0, aType, k_chantFieldRight - k_sideBarWidth, 460, nullptr);
}

// The slot's own tile is dropped first, so it may be drawn again. A tile is free when visible, not
// one of the swap pair and in no other slot; any_of checks first, so the random draw always ends.
// The wait before fading is 25 plus a random value below 300 + 25 for each of the k_maxChosen
// places still empty, so each selection shortens the longest wait by 25.
void MiniGame::setNewWordFade(int theSlot) {
  WordFadeSlot& aSlot = m_wordFades[theSlot];
  aSlot.tile = nullptr;
  auto IsFree = [this](const WordStruct& t) {
    return t.visible && &t != m_swap.tile[0] && &t != m_swap.tile[1] && getFadeSlotOf(&t) < 0;
  };
  // Drawn until a free tile comes up; when none is free the slot waits empty.
  if (std::any_of(m_tiles, m_tiles + k_chantTiles, IsFree)) {
    int t = Rand() % k_chantTiles;
    while (!IsFree(m_tiles[t])) t = Rand() % k_chantTiles;
    aSlot.tile = &m_tiles[t];
  }
  aSlot.alpha = m_wordFadeAlphaNorm;
  aSlot.mode = 0;
  aSlot.timer = Rand() % ((k_maxChosen - m_selectedCount) * 25 + 300) + 25;
}

// Each slot waits (mode 0), fades out (mode 1), then fades back in (mode 2) and takes a new tile.
// A slot s starts only when s is at most m_selectedCount: with 2 parts chosen, slots 0 to 2 fade
// and the rest keep rewaiting up to 300 updates.
void MiniGame::updateWordFade() {
  for (int s = 0; s < 6; ++s) {
    WordFadeSlot& aSlot = m_wordFades[s];
    switch (aSlot.mode) {
      case 0:
        if (--aSlot.timer >= 1) break;
        if (s >= m_selectedCount + 1)
          aSlot.timer = Rand() % 300;
        else if (aSlot.tile == nullptr)
          setNewWordFade(s);
        else
          aSlot.mode = 1;
        break;
      case 1:
        aSlot.alpha -= k_wordFadeAlphaSpeed;
        // At the floor, half the time alpha jumps back to 0.5 and fades down again, giving a
        // flicker; otherwise it turns around.
        if (aSlot.alpha <= k_wordFadeMinAlphaValue) {
          if (Rand() % 2 == 1) {
            aSlot.alpha = 0.5f;
          } else {
            aSlot.alpha = k_wordFadeMinAlphaValue;
            aSlot.mode = 2;
          }
        }
        break;
      default:
        aSlot.alpha += k_wordFadeAlphaSpeed;
        if (aSlot.alpha >= m_wordFadeAlphaNorm) setNewWordFade(s);
        break;
    }
  }
}

// (level - 2) / 2, clamped to 0..5, picks the entry: levels up to 3 need 4 parts, each two levels
// add one, and levels from 12 need 9. Example: level 6 on difficulty 2 gives index 2, so 6 + 2 =
// 8.
int MiniGame::chantPartsToFind(int theLevel, int theDifficulty) {
  const int k = std::max(0, std::min(5, (theLevel - 2) / 2));
  return k_numWordPartsToFind[k] + (theDifficulty == 2 ? 2 : 0);
}

// From 1500 with nothing selected down to 1000 with all k_maxChosen places filled. Another 200 is
// added, except on level 2 when difficulty is not 2.
int MiniGame::swapTime(int theSelected, int theLevel, int theDifficulty) {
  float aTime = static_cast<float>(k_maxChosen - theSelected) * 500.0f / k_maxChosen + 1000.0f;
  if (!(theLevel == 2 && theDifficulty != 2)) aTime += 200.0f;
  return static_cast<int>(aTime);
}

int MiniGame::getSwapTime() { return swapTime(m_selectedCount, getLevel(), getDifficulty()); }

// While idle the countdown runs down. At zero, two distinct free tiles (visible and not fading)
// trade base points, and for k_swapUpdates updates their drawn positions fly from the old spots to
// the new ones. Then the particles go and a new wait starts, timed from the current selection.
void MiniGame::updateSwap() {
  uint32_t aCountdown = m_swap.swapWord >> 1;
  const bool isMoving = (m_swap.swapWord & 1) != 0;
  if (aCountdown > 0) --aCountdown;
  if (!isMoving) {
    if (aCountdown > 0) {
      m_swap.swapWord = aCountdown << 1;
      return;
    }
    auto IsFree = [this](const WordStruct& t) { return t.visible && getFadeSlotOf(&t) < 0; };
    // Two free tiles are needed; with fewer the swap waits its time again.
    if (std::count_if(m_tiles, m_tiles + k_chantTiles, IsFree) < 2) {
      m_swap.swapWord = static_cast<uint32_t>(getSwapTime()) << 1;
      return;
    }
    // The count check above guarantees these draws end with two different tiles.
    int a = Rand() % k_chantTiles;
    while (!IsFree(m_tiles[a])) a = Rand() % k_chantTiles;
    int b = Rand() % k_chantTiles;
    while (!IsFree(m_tiles[b]) || b == a) b = Rand() % k_chantTiles;
    WordStruct* aTiles[2] = {&m_tiles[a], &m_tiles[b]};
    for (int k = 0; k < 2; ++k) {
      m_swap.tile[k] = aTiles[k];
      // The flight starts where each tile is drawn now, before the base points are swapped.
      m_swap.posX[k] = static_cast<float>(aTiles[k]->x + aTiles[k]->xOffset);
      m_swap.posY[k] = static_cast<float>(aTiles[k]->y + aTiles[k]->yOffset);
    }
    std::swap(aTiles[0]->x, aTiles[1]->x);
    std::swap(aTiles[0]->y, aTiles[1]->y);
    const float T = static_cast<float>(k_swapUpdates);
    for (int k = 0; k < 2; ++k) {
      WordStruct* t = aTiles[k];
      const int w = WidthOf(t->image), h = HeightOf(t->image);
      // New offsets at the new places, with the range taken from 64 rather than the 71 used at
      // setup.
      setWordXOffset(t, 64 - w - 5);
      setWordYOffset(t, 64 - h - 5);
      m_swap.velX[k] = RandFSignedRange(k_swapStartSpeed, 100.0f);
      m_swap.velY[k] = RandFSignedRange(k_swapStartSpeed, 100.0f);
      const float dx = static_cast<float>(t->x + t->xOffset) - m_swap.posX[k];
      const float dy = static_cast<float>(t->y + t->yOffset) - m_swap.posY[k];
      // Constant acceleration from d = v0 T + a T² / 2, so the random starting velocity still
      // carries each tile toward its new drawn point over T updates.
      m_swap.accX[k] = 2.0f * (dx - m_swap.velX[k] * T) / (T * T);
      m_swap.accY[k] = 2.0f * (dy - m_swap.velY[k] * T) / (T * T);
      // A type 15 system at the new base point's centre; during the flight it follows the tile's
      // float position.
      m_swap.particles[k] = PARTICLE::createSystem(t->x + w / 2, t->y + h / 2, 15, w, h, nullptr);
    }
    m_swap.swapWord = (static_cast<uint32_t>(k_swapUpdates) << 1) | 1;
    playSampleOf(m_app, SFX_CHANT_WORD_SWAP);
    return;
  }
  // Each step moves by the velocity, then updates the velocity; the particles track the tile's
  // top-left corner.
  if (aCountdown > 0) {
    for (int k = 0; k < 2; ++k) {
      m_swap.posX[k] += m_swap.velX[k];
      m_swap.posY[k] += m_swap.velY[k];
      m_swap.velX[k] += m_swap.accX[k];
      m_swap.velY[k] += m_swap.accY[k];
      if (PARTICLE::ParticleSystem* p = m_swap.particles[k]) {
        p->m_x = static_cast<uint16_t>(static_cast<int>(m_swap.posX[k]));
        p->m_y = static_cast<uint16_t>(static_cast<int>(m_swap.posY[k]));
      }
    }
    m_swap.swapWord = (aCountdown << 1) | 1;
    return;
  }
  // Flight over: the tiles now draw at their new base points, and the pair stays recorded in
  // m_swap.tile.
  for (PARTICLE::ParticleSystem*& p : m_swap.particles) {
    if (p != nullptr) p->kill();
    p = nullptr;
  }
  m_swap.swapWord = static_cast<uint32_t>(getSwapTime()) << 1;
}

// Fades, then the swap, then the shared particle update, once per call.
void MiniGame::updateChantGame() {
  updateWordFade();
  updateSwap();
  PARTICLE::update();
}

// Everything is tinted by the fade grey. A tile in a fade slot takes that slot's alpha, others a
// fixed 200 of 255, and hidden (selected) tiles are skipped.
void MiniGame::drawChantBoard(Graphics* g) {
  float f = GameApp::getFadeColorFloat();
  const int c = GameApp::getFadeColor();
  g->SetColorizeImages(true);
  g->SetColor(Color(c, c, c));
  if (m_chantBarImage != nullptr) g->DrawImage(m_chantBarImage, k_sideBarWidth, k_chantFieldBottom);
  for (WordStruct& t : m_tiles) {
    if (t.image == nullptr || !t.visible) continue;
    const int aSlot = getFadeSlotOf(&t);
    const int anAlpha = aSlot >= 0 ? static_cast<int>(255.0f * m_wordFades[aSlot].alpha) : 200;
    g->SetColor(Color(c, c, c, anAlpha));
    int x, y;
    getTilePosition(&t, &x, &y);
    g->DrawImage(t.image, x, y);
  }
  PARTICLE::draw(g, f, this);
}

// Tint scales colour and alpha by the fade fraction. The chapter line is left out in the win
// state, and the selected count while none is chosen. The target text comes last, in the second
// colour, at y 300.
void MiniGame::drawChantSideBar(Graphics* g) {
  const float f = GameApp::getFadeColorFloat();
  auto Tint = [f](int r, int gr, int b) {
    return Color(static_cast<int>(r * f), static_cast<int>(gr * f), static_cast<int>(b * f),
                 static_cast<int>(255 * f));
  };
  g->SetFont(FONT_SMALL);
  g->SetColor(Tint(253, 234, 199));
  wchar_t aBuffer[256];
  if (!isInWinState() && stringChapNumAndChant != nullptr) {
    GameText::formatText(aBuffer, 64, stringChapNumAndChant, getLevel());
    writeSideBarText(g, aBuffer, 54);
  }
  if (stringMagicalChantSideInstructions != nullptr) {
    GameText::formatText(aBuffer, 256, stringMagicalChantSideInstructions, m_numPartsToFind);
    writeSideBarText(g, aBuffer, 108);
  }
  if (m_selectedCount > 0 && stringNumPartsSelected != nullptr) {
    GameText::formatText(aBuffer, 64, stringNumPartsSelected, m_selectedCount);
    writeSideBarText(g, aBuffer, 370);
  }
  g->SetColor(Tint(223, 153, 43));
  writeSideBarText(g, m_targetText.c_str(), 300);
}

}  // namespace Tesk
