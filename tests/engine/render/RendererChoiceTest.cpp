/*
 * Checks how the choice between software and accelerated drawing is made in two stages. Decide
 * takes a mode and a probe of the machine, and either settles the choice or leaves checkGlRenderer
 * set; AfterGl then settles an open choice from the GL renderer's name. The mode comes from the
 * "renderer" setting, which the last test reads through the shared Settings and Log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RendererChoice.h"

namespace eng {
namespace {

// The leading true marks a platform that has render nodes. A default GpuProbe{} lacks it, so there
// a missing node leads to asking GL instead of choosing software.
GpuProbe Linux(bool renderNode, std::string override = "", std::string sdlDriver = "") {
    return {true, renderNode, std::move(override), std::move(sdlDriver)};
}

TEST(RendererChoiceTest, AutoPicksSoftwareBeforeGlLoadsWhereTheMachineTellsAndAsksGlOtherwise) {
    struct Case {
        const char* what;
        RendererMode mode;
        GpuProbe probe;
        bool software, checkGl;
        const char* reasonHas;
    };
    // The rows also fix precedence: with no render node, auto would pick software, but an SDL
    // driver of "opengl" turns that into asking GL. "Software" with a capital must still match.
    const Case cases[] = {
        {"no render node: no GPU driver to load", RendererMode::Auto, Linux(false), true, false,
         "render node"},
        {"a render node may be a real GPU: ask GL", RendererMode::Auto, Linux(true), false, true, "auto"},
        {"a software override names the rasteriser", RendererMode::Auto,
         Linux(true, "LIBGL_ALWAYS_SOFTWARE=1"), true, false, "LIBGL_ALWAYS_SOFTWARE=1"},
        {"a platform without render nodes asks GL", RendererMode::Auto, GpuProbe{}, false, true, "auto"},
        {"the user's SDL driver wins in auto", RendererMode::Auto, Linux(false, "", "opengl"), false, true,
         "SDL_RENDER_DRIVER=opengl"},
        {"the user's SDL software driver", RendererMode::Auto, Linux(true, "", "Software"), true, false,
         "SDL_RENDER_DRIVER"},
        {"accelerated is taken as asked, without a check", RendererMode::Accelerated, Linux(false), false,
         false, "asked"},
        {"software is taken as asked", RendererMode::Software, Linux(true, "", "opengl"), true, false,
         "asked"},
    };
    for (const Case& c : cases) {
        RendererChoice r = RendererChoice::Decide(c.mode, c.probe);
        EXPECT_EQ(r.software, c.software) << c.what;
        EXPECT_EQ(r.checkGlRenderer, c.checkGl) << c.what;
        EXPECT_NE(r.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << r.reason;
    }
}

TEST(RendererChoiceTest, TheGlDriverNameTurnsAnUncertainChoiceToSoftwareOnlyForCpuRasterisers) {
    struct Case {
        const char* gl;
        bool software;
    };
    // A mention of LLVM is not enough to mean a CPU rasteriser: the AMD name contains "LLVM
    // 15.0.6" just as llvmpipe's does, yet stays accelerated. An empty name stays accelerated too.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49)", false},
        {"Software Rasterizer", true},
        {"SwiftShader Device (Subzero)", true},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    // Auto with a render node leaves checkGlRenderer set, so AfterGl has something to settle.
    const RendererChoice uncertain = RendererChoice::Decide(RendererMode::Auto, Linux(true));
    for (const Case& c : cases) {
        RendererChoice r = RendererChoice::AfterGl(uncertain, c.gl);
        EXPECT_EQ(r.software, c.software) << c.gl;
        EXPECT_FALSE(r.checkGlRenderer) << c.gl;
        EXPECT_FALSE(r.reason.empty()) << c.gl;
    }
    const RendererChoice asked = RendererChoice::Decide(RendererMode::Accelerated, Linux(true));
    EXPECT_FALSE(RendererChoice::AfterGl(asked, "llvmpipe").software) << "an explicit choice stays";
}

TEST(RendererChoiceTest, TheSettingTakesTheThreeModesInAnyCaseAndABadValueGivesAutoWithAWarning) {
    struct Case {
        const char* value;
        RendererMode mode;
        bool warns;
    };
    const Case cases[] = {{"auto", RendererMode::Auto, false},
                          {"Software", RendererMode::Software, false},
                          {"ACCELERATED", RendererMode::Accelerated, false},
                          {"gpu", RendererMode::Auto, true},
                          {"", RendererMode::Auto, true}};
    for (const Case& c : cases) {
        int warnings = 0;
        // The sink goes in before Set, so a warning from either Set or FromSettings is counted.
        Log::SetSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
        Settings::Set("renderer", c.value);
        EXPECT_EQ(RendererChoice::FromSettings(), c.mode) << c.value;
        EXPECT_EQ(warnings, c.warns ? 1 : 0) << c.value;
        // The sink holds a reference to this pass's warnings counter, so it must be removed before
        // the counter goes out of scope.
        Log::SetSink({});
    }
    Settings::Clear();
    EXPECT_EQ(RendererChoice::FromSettings(), RendererMode::Auto) << "no setting at all";
}

}  // namespace
}  // namespace eng
