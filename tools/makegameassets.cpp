// makegameassets: writes the game's resource folder (art, texts, fonts, sounds, music,
// manifest and main.pak), checks it, and can write previews of the screens.
//   makegameassets <out-dir> [--no-pak] [--no-media] [--broken] [--preview dir] [--check-only]
#include <chrono>
#include <cstdio>
#include <string>

#include "GameAssetSet.h"
#include "LocationCheck.h"
#include "Preview.h"
#include "ToolUsage.h"

// Reads the output folder and its flags, then either only checks an existing resource folder or
// writes the whole asset set with the chosen options. After that success it can render screen
// previews from that folder, and it reports the elapsed time.
int main(int argc, char** argv) {
  const TeskTools::ToolUsage aUsage(
      "makegameassets", "<out-dir> [--no-pak] [--no-media] [--broken] [--preview dir] [--check-only]",
      {"--no-pak", "--no-media", "--broken", "--preview dir", "--check-only"});
  // A non-negative status means Answer dealt with the arguments itself, and the run ends with it.
  if (const int aStatus = aUsage.Answer(argc, argv); aStatus >= 0) return aStatus;
  // The folder must come first, so a leading dash there is refused.
  if (argc < 2 || argv[1][0] == '-') return aUsage.Refuse();
  const std::string aDir = argv[1];
  GameAssets::WriteOptions anOptions;
  std::string aPreview;
  bool aCheckOnly = false;
  for (int i = 2; i < argc; ++i) {
    const std::string anArg = argv[i];
    if (anArg == "--no-pak") {
      anOptions.mPak = false;
    } else if (anArg == "--no-media") {
      anOptions.mMedia = false;
    } else if (anArg == "--broken") {
      anOptions.mBroken = true;
    } else if (anArg == "--check-only") {
      aCheckOnly = true;
    } else if (anArg == "--preview" && i + 1 < argc) {
      aPreview = argv[++i];
    } else {
      std::fprintf(stderr, "makegameassets: unexpected %s\n", anArg.c_str());
      return aUsage.Refuse();
    }
  }
  const auto aStart = std::chrono::steady_clock::now();
  std::string anError;
  // With --check-only nothing is written, so --no-pak, --no-media and --broken have no effect.
  if (aCheckOnly) {
    anError = GameAssets::CheckResourceFolder(aDir);
  } else if (!GameAssets::WriteGameAssets(aDir, anOptions, &anError)) {
    // A failed write may leave no message, and the error must not stay empty so that the exit
    // status is 1.
    if (anError.empty()) anError = "failed";
  }
  if (anError.empty() && !aPreview.empty()) GameAssets::WritePreviews(aDir, aPreview, &anError);
  if (!anError.empty()) {
    std::fprintf(stderr, "makegameassets: %s\n", anError.c_str());
    return 1;
  }
  const double aSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
  std::printf("makegameassets: wrote %s in %.2f s\n", aDir.c_str(), aSeconds);
  return 0;
}
