#pragma once

#include <memory>
#include <vector>

struct SDL_Surface;

namespace eng {

// An SVG rasterised a band of rows at a time, so that a large picture can be spread over
// several short tasks: the same rasteriser, scale and surface size as SDL_image's sized load.
// Where the rasteriser's header is not part of the build, Start fails and the caller
// rasterises the whole picture at once.
class SvgBands {
public:
    SvgBands();
    ~SvgBands();
    SvgBands(const SvgBands&) = delete;
    SvgBands& operator=(const SvgBands&) = delete;

    // Parses `bytes` for a raster fitting w x h; false when it cannot be read.
    bool Start(const std::vector<char>& bytes, int w, int h);
    // Rasterises up to `rows` more rows; true once every row is done.
    bool Step(int rows);
    // The finished surface (the caller frees it); null before the last Step.
    SDL_Surface* Take();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace eng
