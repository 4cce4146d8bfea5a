#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

#include "engine/net/CurlHttpBackend.h"
#include "engine/net/CurlLibrary.h"

namespace {

bool CurlMapped() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libcurl")) *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// The library stays out of the process until the first backend needs it (each test runs in a
// process of its own under ctest; run together, an earlier test may have loaded it already).
TEST(CurlLibraryTest, LoadedOnlyWhenTheFirstBackendIsMade) {
    if (!eng::CurlLibrary::Loaded()) {
        EXPECT_FALSE(CurlMapped()) << "libcurl is linked at start";
    }
    eng::CurlHttpBackend backend;
    ASSERT_TRUE(eng::CurlLibrary::Loaded());
    EXPECT_TRUE(CurlMapped());
    const eng::CurlLibrary* lib = eng::CurlLibrary::Get();
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->easy_strerror(CURLE_OK), "No error");
}

}  // namespace
