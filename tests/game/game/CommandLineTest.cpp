/*
 * Feeds argument lists to CommandLine::Parse and checks the object that comes back. Problems are
 * returned in it as text: a bad value leaves its default in place and adds a warning, while a data
 * or cache folder that is empty or missing counts as an error. The caller therefore has to look at
 * both lists.
 */
#include <gtest/gtest.h>

#include "game/CommandLine.h"

namespace {

TEST(CommandLineTest, GoodValuesAreTaken) {
    CommandLine c = CommandLine::Parse({"--headless", "--seed", "42", "--type", "8", "--size", "720x1280",
                                        "--script", "s.json", "--dump", "d.json", "--set",
                                        "ads_enabled=false", "--renderer", "software"});
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.seedGiven);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.gameType, 8);
    EXPECT_EQ(c.width, 720);
    EXPECT_EQ(c.height, 1280);
    EXPECT_EQ(c.script, "s.json");
    // Both --set and --renderer end up here, in the order given; "ads_enabled=false" is split at
    // the equals sign.
    ASSERT_EQ(c.settings.size(), 2u);
    EXPECT_EQ(c.settings[0].second, "false");
    EXPECT_EQ(c.settings[1], std::make_pair(std::string("renderer"), std::string("software")));
    EXPECT_TRUE(c.warnings.empty());
}

TEST(CommandLineTest, BadValuesKeepTheDefaultsAndSayWhy) {
    // The last three are an unknown option and two options that lack their value; they must give
    // exactly one warning, like a malformed value.
    const std::vector<std::vector<std::string>> cases = {
        {"--type", "12"},  {"--type", "ten"},   {"--seed", "-3"},     {"--seed", "9x"},
        {"--size", "100"}, {"--size", "10x10"}, {"--seconds", "nan"}, {"--set", "=x"},
        {"--bogus"},       {"--dump"},          {"--renderer"},
    };
    for (const auto& args : cases) {
        CommandLine c = CommandLine::Parse(args);
        EXPECT_EQ(c.gameType, 10) << args[0];
        EXPECT_FALSE(c.seedGiven) << args[0];
        EXPECT_EQ(c.width, 540) << args[0];
        EXPECT_EQ(c.seconds, 0) << args[0];
        EXPECT_TRUE(c.settings.empty()) << args[0];
        EXPECT_EQ(c.warnings.size(), 1u) << args[0];
    }
}

TEST(CommandLineTest, ASeedOutOfRangeIsNamedSo) {
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. A leading space
    // and the form 1e3 are refused too, though some number parsers accept them.
    const std::pair<const char*, const char*> cases[] = {
        {"-1", "out of range"},
        {"9223372036854775808", "out of range"},
        {"99999999999999999999", "out of range"},
        {"1e3", "not a whole number"},
        {" 5", "not a whole number"},
    };
    for (const auto& [seed, says] : cases) {
        CommandLine c = CommandLine::Parse({"--seed", seed});
        EXPECT_FALSE(c.seedGiven) << seed;
        ASSERT_EQ(c.warnings.size(), 1u) << seed;
        EXPECT_NE(c.warnings[0].find(says), std::string::npos) << c.warnings[0];
    }
}

TEST(CommandLineTest, AnEmptyOrMissingDataFolderIsAnError) {
    const std::vector<std::vector<std::string>> cases = {{"--data-dir", ""},
                                                         {"--cache-dir", ""},
                                                         {"--data-dir"},
                                                         {"--cache-dir"},
                                                         {"--data-dir", "", "--seed", "3"}};
    for (const auto& args : cases) {
        CommandLine c = CommandLine::Parse(args);
        EXPECT_EQ(c.errors.size(), 1u) << args[0];
        EXPECT_TRUE(c.dataDir.empty() && c.cacheDir.empty() && c.script.empty()) << args[0];
    }
    // The same options with a real folder name raise no error, so the errors above come from the
    // folder value.
    EXPECT_TRUE(CommandLine::Parse({"--data-dir", "d", "--seed", "3"}).errors.empty());
}

}  // namespace
