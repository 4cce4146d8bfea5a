#pragma once
#include <curl/curl.h>

namespace eng {

// libcurl, loaded the first time a request is made rather than when the game starts: the
// library and the TLS, Kerberos and LDAP libraries it pulls in cost megabytes of memory and
// their start-up work, and most sessions never reach the leaderboard.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;

    // The loaded and initialised library, or null (reported once) when it is missing.
    static const CurlLibrary* Get();
    // Whether Get has loaded it already in this process.
    static bool Loaded();
};

}  // namespace eng
