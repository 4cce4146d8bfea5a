/*
 * Decodes an animated WebP file into RGBA frames and measures how far two pictures differ. Read
 * loads the whole file, has libwebp compose each frame on the full canvas and copies it out with
 * its end time. MeanDifference can then compare such a frame with another picture of the same
 * size.
 */
#pragma once
#include <webp/demux.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host/SdlHost.h"

// An animated WebP read back through libwebp's own decoder: what a viewer would show.
struct WebpClip {
    struct Frame {
        eng::RgbaImage image;
        // Counted from the start of the clip, so a duration is the difference from the frame
        // before: ends of 40 and 100 mean the second shows for 60 ms.
        int endMs = 0;  // when the frame stops showing
    };
    // False as well when a later frame fails to decode; the frames read before it are kept.
    bool ok = false;
    int width = 0, height = 0;
    int loopCount = -1;
    std::vector<Frame> frames;

    static WebpClip Read(const std::string& path) {
        WebpClip clip;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // WebPData points into bytes without owning them, so bytes must outlive the decoder.
        WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return clip;
        options.color_mode = MODE_RGBA;
        WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
        if (!decoder) return clip;
        WebPAnimInfo info;
        if (WebPAnimDecoderGetInfo(decoder, &info)) {
            clip.width = static_cast<int>(info.canvas_width);
            clip.height = static_cast<int>(info.canvas_height);
            clip.loopCount = static_cast<int>(info.loop_count);
            clip.ok = true;
        }
        while (clip.ok && WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* pixels = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
                clip.ok = false;
                break;
            }
            Frame f;
            f.endMs = timestamp;
            f.image.width = clip.width;
            f.image.height = clip.height;
            // The pixel buffer belongs to the decoder and is reused for the next frame, hence the
            // copy of 4 bytes per pixel.
            f.image.pixels.assign(pixels, pixels + static_cast<size_t>(clip.width) * clip.height * 4);
            clip.frames.push_back(std::move(f));
        }
        WebPAnimDecoderDelete(decoder);
        return clip;
    }
};

// Mean of the absolute differences of the colour channels (0 for equal pictures, 255 at most).
inline double MeanDifference(const eng::RgbaImage& a, const eng::RgbaImage& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 255;
    double sum = 0;
    size_t n = 0;
    // Steps by whole pixels and skips alpha. One pixel of 10, 20, 30 against 13, 20, 24 gives (3 +
    // 0 + 6) / 3 = 3.
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
    return n ? sum / static_cast<double>(n) : 0;
}
