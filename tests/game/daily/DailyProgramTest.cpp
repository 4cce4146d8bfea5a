// The executable opened on a day's challenge with --daily, as two players on two machines would:
// each its own data folder, its own settings, its own process seed and time zone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ChildProcess.h"

namespace {

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-daily-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside pattern itself, so pattern holds the real path of the
        // new folder afterwards.
        if (::mkdtemp(pattern.data())) root = pattern;
        std::filesystem::create_directories(root + "/data");
    }
    ~Folder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, so no filesystem error is
        // thrown out of the destructor.
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

class TimeZone {
public:
    explicit TimeZone(const char* tz) { ::setenv("TZ", tz, 1); }
    ~TimeZone() { ::unsetenv("TZ"); }
};

// Each call overwrites out.json in its folder, so a second run needs its own Folder if the first
// result is to stay on disk. A non-zero exit code is only an EXPECT, so the dump is still read
// after it.
nlohmann::json OpenDaily(const Folder& f, const std::string& date, const std::string& seed) {
    ProgramRun run = RunProgram(
        {"--headless", "--daily", date, "--seed", seed, "--seconds", "4", "--data-dir", f.root + "/data",
         "--cache-dir", f.root + "/cache", "--dump", f.root + "/out.json", "--set", "ads_enabled=false"},
        f.root);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With exceptions off, a missing or broken dump gives a discarded value, which is_object()
    // answers with false.
    return nlohmann::json::parse(ReadWhole(f.root + "/out.json"), nullptr, false);
}

TEST(DailyProgram, TwoInstallationsFarApartOpenTheSameBoardAndFirstTrayOfTheDay) {
    Folder first, second;
    // The second player is past the tutorial, plays without sound and has seen the tips.
    std::ofstream(second.root + "/data/PlayerPrefs.txt")
        << "BlockTarnelblock_tarnel_help : 4 : System.Int32 ; BlockTarnelblock3d_key_sound : 0 : "
           "System.Int32 ; "
           "BlockTarnelblock_tip_boomb : True : System.Boolean ; BlockTarnelblock_tip_time : True : "
           "System.Boolean";
    nlohmann::json a, b;
    {
        // Kiritimati is at UTC+14 and Pago Pago at UTC-11. Being 25 hours apart, the two never
        // share a local date, whatever the hour of the test.
        TimeZone zone("Pacific/Kiritimati");
        a = OpenDaily(first, "2027-01-07", "1");
    }
    {
        TimeZone zone("Pacific/Pago_Pago");
        b = OpenDaily(second, "2027-01-07", "987654321");
    }
    // Must stop the test here, since indexing a discarded value by key would throw.
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["final"]["scene"], "GamePlay");
    EXPECT_EQ(a["final"]["gameType"], 11);  // a Thursday: the bombs
    EXPECT_EQ(a["final"]["daily"]["date"], "2027-01-07");
    // Three pieces must be present, or two missing trays would compare equal as null.
    ASSERT_EQ(a["final"]["tray"].size(), 3u) << a["final"].dump();
    EXPECT_EQ(a["final"]["tray"], b["final"]["tray"]);
    EXPECT_EQ(a["final"]["board"], b["final"]["board"]);
    // Shows that the process seeds really differed, so the equal boards cannot come from equal
    // seeds.
    EXPECT_NE(a["seed"], b["seed"]);
}

TEST(DailyProgram, ADateThatIsNoDayIsRefusedAndTheMenuOpens) {
    Folder f;
    // February 30 has the right format but names no day. The program still exits with 0 and only
    // reports the refusal in its error output.
    ProgramRun run =
        RunProgram({"--headless", "--daily", "2027-02-30", "--seconds", "1", "--data-dir", f.root + "/data",
                    "--cache-dir", f.root + "/cache", "--dump", f.root + "/out.json"},
                   f.root);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("--daily 2027-02-30 is not a date YYYY-MM-DD"), std::string::npos) << run.err;
    nlohmann::json out = nlohmann::json::parse(ReadWhole(f.root + "/out.json"), nullptr, false);
    EXPECT_EQ(out["final"]["scene"], "Menu");
    // Indexing a missing key yields null, so this holds whether the dump leaves "daily" out or
    // writes it as null.
    EXPECT_TRUE(out["final"]["daily"].is_null());
}

}  // namespace
