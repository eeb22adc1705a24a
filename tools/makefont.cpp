// makefont: renders a bitmap font sheet from a TrueType font and writes it with its descriptor.
//   makefont <out-dir> <name> [--font file.ttf] [--size px] [--chars text] [--spacing n]
//            [--no-outline] [--no-shadow] [--utf16]
#include <cstdio>
#include <cstring>
#include <string>

#include "FontSheetWriter.h"
#include "ToolUsage.h"

// The usage text also states the numeric ranges, and they match the limits passed to Number below.
int main(int argc, char** argv) {
  const TeskTools::ToolUsage aUsage(
      "makefont",
      "<out-dir> <name> [--font file.ttf] [--size px] [--chars text] [--spacing n]\n"
      "                [--no-outline] [--no-shadow] [--utf16]\n"
      "  px from 1 to 4096, n from -4096 to 4096",
      {"--font file.ttf", "--size px", "--chars text", "--spacing n", "--no-outline", "--no-shadow",
       "--utf16"});
  if (const int aStatus = aUsage.Answer(argc, argv); aStatus >= 0) return aStatus;
  // The output folder and the name must come first and must not start with '-', so "makefont
  // --size 12 out name" is refused.
  if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') return aUsage.Refuse();
  TeskTools::FontSheetOptions anOptions;
  TeskTools::DescriptorOptions aDescOptions;
  // Answer has already refused unknown options and Next options that lack a value, so this loop
  // only reads values.
  for (int i = 3; i < argc; ++i) {
    std::string anArg = argv[i];
    bool hasValue = i + 1 < argc;
    if (anArg == "--font" && hasValue) {
      anOptions.mFontFile = argv[++i];
    } else if (anArg == "--size" && hasValue) {
      // Number returns -1 for a valid value; otherwise it has already printed the problem and the
      // usage, and its status, 2, ends the run.
      const int aStatus =
          aUsage.Number(anArg, argv[++i], 1, TeskTools::k_MaxPixelSize, &anOptions.mPixelSize);
      if (aStatus >= 0) return aStatus;
    } else if (anArg == "--chars" && hasValue) {
      // Bytes taken as Latin-1 characters.
      for (const char* p = argv[++i]; *p; ++p) anOptions.mChars.push_back(static_cast<unsigned char>(*p));
    } else if (anArg == "--spacing" && hasValue) {
      const int aStatus = aUsage.Number(anArg, argv[++i], -TeskTools::k_MaxPixelSize,
                                        TeskTools::k_MaxPixelSize, &aDescOptions.mSpacing);
      if (aStatus >= 0) return aStatus;
    } else if (anArg == "--no-outline") {
      // --no-outline turns outlines off both in the rendered sheet and in the descriptor's layer
      // flags.
      anOptions.mOutlines = false;
      aDescOptions.mOutlineLayer = false;
    } else if (anArg == "--no-shadow") {
      aDescOptions.mShadowLayer = false;
    } else if (anArg == "--utf16") {
      aDescOptions.mSixteenBit = true;
    } else {
      std::fprintf(stderr, "makefont: unexpected %s\n", anArg.c_str());
      return aUsage.Refuse();
    }
  }
  std::string anError;
  // Both files are written from the options collected above, and any failure text comes back in
  // anError.
  if (!TeskTools::WriteFontFiles(anOptions, aDescOptions, argv[1], argv[2], &anError)) {
    std::fprintf(stderr, "makefont: %s\n", anError.c_str());
    return 1;
  }
  return 0;
}
