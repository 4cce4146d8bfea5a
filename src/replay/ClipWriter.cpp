/*
 * Shrinks rendered frames and feeds them to libwebp's animation encoder, then assembles the result
 * and writes it to disk. The constructor fixes the output size and starts the encoder; AddFrame is
 * called once per frame with rising times, and Finish closes the clip. A failed start shows up
 * only later, as an error from AddFrame or Finish, because the constructor reports nothing.
 */
#include "replay/ClipWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdint>

#include "engine/host/SdlHost.h"
#include "engine/platform/FileIO.h"

// Keeps the libwebp types out of the header and owns the animation encoder, which is freed with
// the writer.
struct ClipWriter::Encoder {
    WebPAnimEncoder* anim = nullptr;
    WebPConfig config{};
    ~Encoder() {
        if (anim) WebPAnimEncoderDelete(anim);
    }
};

ClipWriter::ClipWriter(int sourceWidth, int sourceHeight)
    : encoder_(std::make_unique<Encoder>()), sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    FitSize(sourceWidth, sourceHeight, width_, height_);
    WebPAnimEncoderOptions options;
    // Returning here leaves anim null, the state that AddFrame and Finish test for.
    if (width_ <= 0 || height_ <= 0 || !WebPAnimEncoderOptionsInit(&options)) return;
    options.anim_params.loop_count = 0;  // loops for ever, as a shared picture does
    options.kmax = KEY_FRAME_EVERY;
    // With KEY_FRAME_EVERY at 30 this is 16: libwebp wants the minimum key frame distance above
    // half the maximum, yet below the maximum.
    options.kmin = KEY_FRAME_EVERY / 2 + 1;
    encoder_->anim = WebPAnimEncoderNew(width_, height_, &options);
    if (!WebPConfigInit(&encoder_->config)) return;
    encoder_->config.quality = QUALITY;
}

// Defined here because unique_ptr needs the complete Encoder to delete it, and the header only
// declares that type.
ClipWriter::~ClipWriter() = default;

// Keeps the proportions: 1080 x 1920 becomes 270 x 480. A size with a zero or negative side gives
// 0 x 0, on which the constructor starts no encoder.
void ClipWriter::FitSize(int w, int h, int& outW, int& outH) {
    const int longer = std::max(w, h);
    if (w <= 0 || h <= 0) {
        outW = outH = 0;
        return;
    }
    if (longer <= MAX_SIDE) {
        outW = w, outH = h;
        return;
    }
    // Rounded to the nearest pixel, at least one.
    outW = std::max(1, static_cast<int>((static_cast<int64_t>(w) * MAX_SIDE + longer / 2) / longer));
    outH = std::max(1, static_cast<int>((static_cast<int64_t>(h) * MAX_SIDE + longer / 2) / longer));
}

eng::RgbaImage ClipWriter::Downscale(const eng::RgbaImage& source, int w, int h) {
    eng::RgbaImage out;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    const int64_t sw = source.width, sh = source.height;
    for (int y = 0; y < h; ++y) {
        // Each row's span starts where the previous one ended, so no source row is skipped or
        // counted twice when shrinking: 3 rows into 2 gives rows 0 to 1 and 1 to 3, ends excluded.
        // The max keeps a span from being empty, which would make n zero below.
        const int64_t y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int64_t x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int64_t sy = y0; sy < y1; ++sy) {
                const unsigned char* p = source.pixels.data() + (sy * sw + x0) * 4;
                for (int64_t sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const uint64_t n = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
            unsigned char* o = out.pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
            // Adding n / 2 rounds the mean to the nearest value instead of down; alpha is averaged
            // like the colours.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

bool ClipWriter::AddFrame(const eng::RgbaImage& frame, int timeMs, std::string& error) {
    if (!encoder_->anim) {
        error = "the clip encoder could not start";
        return false;
    }
    // Checks the buffer's length as well as its sides, since Downscale and the import read the
    // pixels through raw pointers.
    if (frame.width != sourceWidth_ || frame.height != sourceHeight_ ||
        frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height * 4) {
        error = "a frame of another size than the clip's";
        return false;
    }
    if (frames_ >= MAX_FRAMES) {
        error = "the clip already has " + std::to_string(MAX_FRAMES) + " frames";
        return false;
    }
    // lastMs_ starts at -1, so the first frame may be at 0.
    if (timeMs <= lastMs_) {
        error = "the clip's frame times must increase";
        return false;
    }
    const eng::RgbaImage small =
        width_ == frame.width && height_ == frame.height ? frame : Downscale(frame, width_, height_);
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        error = "the clip encoder's library does not match its header";
        return false;
    }
    picture.width = width_;
    picture.height = height_;
    // The animation encoder works on ARGB pictures, so this is set before the import fills the
    // pixels.
    picture.use_argb = 1;
    bool ok = WebPPictureImportRGBA(&picture, small.pixels.data(), width_ * 4) &&
              WebPAnimEncoderAdd(encoder_->anim, &picture, timeMs, &encoder_->config);
    // Freed whether or not the frame was taken. The message below is still readable, as it belongs
    // to the animation encoder and not to the picture.
    WebPPictureFree(&picture);
    if (!ok) {
        error = std::string("the clip encoder refused a frame: ") + WebPAnimEncoderGetError(encoder_->anim);
        return false;
    }
    // Count and time move on only after a success, so a refused frame leaves both unchanged.
    ++frames_;
    lastMs_ = timeMs;
    return true;
}

bool ClipWriter::Finish(int endMs, const std::string& path, std::string& error) {
    if (!encoder_->anim || frames_ == 0) {
        error = "the clip has no frames";
        return false;
    }
    if (endMs <= lastMs_) {
        error = "the clip ends before its last frame";
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    // A null picture adds no frame: its time marks where the last one stops, which the encoder
    // could not know otherwise. It has to come before the assembly.
    const bool assembled = WebPAnimEncoderAdd(encoder_->anim, nullptr, endMs, nullptr) &&
                           WebPAnimEncoderAssemble(encoder_->anim, &data);
    if (!assembled) {
        error = std::string("the clip could not be assembled: ") + WebPAnimEncoderGetError(encoder_->anim);
        WebPDataClear(&data);
        return false;
    }
    const bool written =
        eng::AtomicWriteFile(path, std::string(reinterpret_cast<const char*>(data.bytes), data.size));
    // The bytes were copied into the string for writing, so libwebp's buffer is released here
    // whether the write worked or not.
    WebPDataClear(&data);
    if (!written) error = "could not write " + path;
    return written;
}
