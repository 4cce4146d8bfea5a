// Renders the game's SVG icon into square PNGs for the desktop's icon theme.
// Usage: icon_raster ICON.svg OUT_DIR SIZE... (writes OUT_DIR/SIZExSIZE.png)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Renders one SVG at each size given, opening it afresh every time because a render reads the
// stream through. A failed load or save is counted and the remaining sizes still run, giving exit
// code 1 at the end.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_raster ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is no number becomes 0 through atoi and is refused here too; PNGs of earlier
        // sizes stay written.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icon_raster: size %s out of 8..1024\n", argv[i]);
            return 2;
        }
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
        if (in) SDL_RWclose(in);
        const std::string out = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + ".png";
        if (!s || IMG_SavePNG(s, out.c_str()) != 0) {
            std::fprintf(stderr, "icon_raster: %s: %s\n", out.c_str(), IMG_GetError());
            ++failed;
        }
        if (s) SDL_FreeSurface(s);
    }
    return failed ? 1 : 0;
}
