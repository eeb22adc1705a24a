// makeparticles: writes the five particle sheets as PNGs.
//   makeparticles <out-dir> [--cell px]
#include <cstdio>
#include <string>

#include "FontSheetWriter.h"
#include "ParticleSheetWriter.h"
#include "ToolUsage.h"

// Writes one PNG per particle sheet into the given folder, each built with the same square cell
// size, 32 pixels unless --cell sets another.
int main(int argc, char** argv) {
  const TeskTools::ToolUsage aUsage(
      "makeparticles", "<out-dir> [--cell px]\n  px from 8 to 255 (32 by default)", {"--cell px"});
  if (const int aStatus = aUsage.Answer(argc, argv); aStatus >= 0) return aStatus;
  if (argc < 2 || argv[1][0] == '-') return aUsage.Refuse();
  int aCell = 32;
  for (int i = 2; i < argc; ++i) {
    std::string anArg = argv[i];
    if (anArg == "--cell" && i + 1 < argc) {
      // Number refuses a value outside k_minParticleCell to k_maxParticleCell and returns its
      // status, which ends the run.
      if (const int aStatus = aUsage.Number(anArg, argv[++i], TeskTools::k_minParticleCell,
                                            TeskTools::k_maxParticleCell, &aCell);
          aStatus >= 0)
        return aStatus;
    } else {
      std::fprintf(stderr, "makeparticles: unexpected %s\n", anArg.c_str());
      return aUsage.Refuse();
    }
  }
  for (int i = 0; i < TeskTools::k_particleSheetCount; ++i) {
    TeskTools::ParticleSheet aSheet = TeskTools::MakeParticleSheet(i, aCell);
    // For example, sheet 2 with folder out goes to out/particles2.png, and the folder is not made
    // here.
    std::string aPath = std::string(argv[1]) + "/particles" + std::to_string(i) + ".png";
    // The first sheet that cannot be written stops the run, and sheets written before it stay on
    // disk.
    if (!TeskTools::WritePng(aPath, aSheet.mWidth, aSheet.mHeight, aSheet.mPixels.data())) {
      std::fprintf(stderr, "makeparticles: cannot write %s\n", aPath.c_str());
      return 1;
    }
  }
  return 0;
}
