/* Review helper: rasterises SVGs through SDL2_image (the same nanosvg loader
 * the game uses) and lays them out on one PNG contact sheet.
 *
 * build: cc -O2 -o /tmp/svg_sheet tools/svg_sheet.c $(pkg-config --cflags --libs SDL2_image)
 * usage: svg_sheet out.png cell_px cols RRGGBB file.svg...
 *        each SVG is fitted into a cell_px square keeping its aspect ratio.
 *        svg_sheet --compose out.png W H file.svg:x:y:w:h...
 *        paints each SVG at the given rectangle, in order, for mock screens. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int compose(int argc, char **argv) {
    int W = atoi(argv[3]), H = atoi(argv[4]);
    SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, NULL, SDL_MapRGBA(sheet->format, 0, 0, 0, 255));
    for (int k = 5; k < argc; ++k) {
        char file[1024];
        int x, y, w, h;
        char *c = strchr(argv[k], ':');
        if (!c || sscanf(c, ":%d:%d:%d:%d", &x, &y, &w, &h) != 4) { fprintf(stderr, "bad %s\n", argv[k]); continue; }
        snprintf(file, sizeof file, "%.*s", (int)(c - argv[k]), argv[k]);
        SDL_RWops *rw = SDL_RWFromFile(file, "rb");
        if (!rw) { fprintf(stderr, "open %s failed\n", file); continue; }
        SDL_Surface *img = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (!img) { fprintf(stderr, "load %s: %s\n", file, IMG_GetError()); continue; }
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {x, y, img->w, img->h};
        SDL_BlitSurface(img, NULL, sheet, &dst);
        SDL_FreeSurface(img);
    }
    int rc = IMG_SavePNG(sheet, argv[2]) != 0;
    SDL_FreeSurface(sheet);
    return rc;
}

int main(int argc, char **argv) {
    if (argc >= 5 && strcmp(argv[1], "--compose") == 0) return compose(argc, argv);
    if (argc < 6) {
        fprintf(stderr, "usage: %s out.png cell_px cols RRGGBB file.svg...\n", argv[0]);
        return 2;
    }
    const char *out = argv[1];
    int cell = atoi(argv[2]);
    int cols = atoi(argv[3]);
    unsigned bg = (unsigned)strtoul(argv[4], NULL, 16);
    int n = argc - 5;
    int rows = (n + cols - 1) / cols;
    int pad = 8;
    if (cols > n) cols = n;
    SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (cell + pad) + pad,
                                                        rows * (cell + pad) + pad, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, NULL, SDL_MapRGBA(sheet->format, bg >> 16, (bg >> 8) & 255, bg & 255, 255));
    for (int k = 0; k < n; ++k) {
        SDL_RWops *rw = SDL_RWFromFile(argv[5 + k], "rb");
        if (!rw) { fprintf(stderr, "open %s failed\n", argv[5 + k]); continue; }
        SDL_Surface *probe = IMG_LoadSVG_RW(rw);
        if (!probe) { fprintf(stderr, "load %s: %s\n", argv[5 + k], IMG_GetError()); SDL_RWclose(rw); continue; }
        int w = probe->w, h = probe->h;
        SDL_FreeSurface(probe);
        double s = (double)cell / (w > h ? w : h);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        SDL_Surface *img = IMG_LoadSizedSVG_RW(rw, (int)(w * s + 0.5), (int)(h * s + 0.5));
        SDL_RWclose(rw);
        if (!img) { fprintf(stderr, "sized load %s: %s\n", argv[5 + k], IMG_GetError()); continue; }
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {pad + (k % cols) * (cell + pad) + (cell - img->w) / 2,
                        pad + (k / cols) * (cell + pad) + (cell - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img, NULL, sheet, &dst);
        SDL_FreeSurface(img);
    }
    if (IMG_SavePNG(sheet, out) != 0) { fprintf(stderr, "save: %s\n", IMG_GetError()); return 1; }
    SDL_FreeSurface(sheet);
    return 0;
}
