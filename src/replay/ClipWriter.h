#pragma once
#include <memory>
#include <string>

namespace eng {
struct RgbaImage;
}

// An animated WebP made of frames of the game's own rendering, downscaled so that its longer
// side is at most MAX_SIDE pixels: small enough to share as a picture. The frame count is
// bounded by the caller's plan (ClipPlan); a frame past MAX_FRAMES is refused.
class ClipWriter {
public:
    static constexpr int MAX_SIDE = 480;
    static constexpr int MAX_FRAMES = 150;
    // Lossy: the game's gradients and glows cost many times more without loss.
    static constexpr float QUALITY = 75;
    // A key frame at least every this many frames, so that a viewer can start mid-clip.
    static constexpr int KEY_FRAME_EVERY = 30;

    // Frames come at sourceWidth x sourceHeight.
    ClipWriter(int sourceWidth, int sourceHeight);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int frames() const { return frames_; }

    // A frame shown from `timeMs` after the clip's start; times must increase.
    bool AddFrame(const eng::RgbaImage& frame, int timeMs, std::string& error);
    // Ends the last frame at `endMs` and writes the file (through a temporary and a rename).
    bool Finish(int endMs, const std::string& path, std::string& error);

    // The size a w x h frame is shrunk to: the longer side MAX_SIDE, never enlarged.
    static void FitSize(int w, int h, int& outW, int& outH);
    // Box-filtered copy at w x h (each output pixel is the mean of the pixels it covers).
    static eng::RgbaImage Downscale(const eng::RgbaImage& source, int w, int h);

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int sourceWidth_;
    int sourceHeight_;
    int width_ = 0;
    int height_ = 0;
    int frames_ = 0;
    int lastMs_ = -1;
};
