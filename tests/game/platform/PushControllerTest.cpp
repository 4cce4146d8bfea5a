/*
 * Watches the push controller through its log lines: a sink keeps those that begin with "push:",
 * and the tests search or count them after loading scenes that make the platform objects. The
 * settings and the static consent flag must be in place before the scene loads, since the
 * controller logs them as it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "platform/PushController.h"
#include "scenes/PlatformObjects.h"
#include "support/SettingScope.h"

using eng::World;

namespace {

class PushControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) {
            if (line.rfind("push:", 0) == 0) lines.push_back(line);
        });
        World::RegisterScene("PushA", [] { CreatePlatformObjects(); });
        World::RegisterScene("PushB", [] { CreatePlatformObjects(); });
    }
    void TearDown() override {
        // The sink captures the fixture, so it must be taken out before the fixture is destroyed.
        eng::Log::SetSink({});
        PushController::requiresUserPrivacyConsent = false;
    }
    std::string All() const {
        std::string all;
        for (auto& l : lines) all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;
    eng::HeadlessHost host;
};

TEST_F(PushControllerTest, StartLogsTheApplicationIdOfTheBuildAndTheConsentFlag) {
    struct Case {
        const char* appId;
        bool consent;
        const char* consentText;
    };
    for (const Case& c :
         {Case{"0a1b2c3d-test", false, "required: no"}, Case{"ffff-other", true, "required: yes"}}) {
        SCOPED_TRACE(c.appId);
        SettingScope appId("push_app_id", c.appId, PushController::APP_ID());
        PushController::requiresUserPrivacyConsent = c.consent;
        // Drops the previous case's lines, so that a match can only come from this start.
        lines.clear();
        eng::HeadlessHost h;
        h.LoadScene("PushA");
        h.Frame();
        EXPECT_NE(All().find(std::string("application ") + c.appId), std::string::npos) << All();
        EXPECT_NE(All().find(c.consentText), std::string::npos) << All();
    }
}

TEST_F(PushControllerTest, StartsOnceAndSurvivesSceneChanges) {
    host.LoadScene("PushA");
    host.Frame();
    const size_t startLines = lines.size();
    ASSERT_GT(startLines, 0u);
    host.LoadScene("PushB");
    host.Frame();
    host.LoadScene("PushA");
    host.Frame();
    EXPECT_EQ(World::FindObjectsOfType<PushController>().size(), 1u);
    // A second start would log again, so an unchanged count shows that neither scene change caused
    // one, even though both scenes make the platform objects.
    EXPECT_EQ(lines.size(), startLines);
}

}  // namespace
