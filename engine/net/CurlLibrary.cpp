/*
 * Opens libcurl at run time and fills a table of function pointers for the HTTP backend. The first
 * call to Get tries the candidate files in order, binds every function and initialises the
 * library. The outcome is kept for the whole process, whether it is the table or null.
 */
#include "engine/net/CurlLibrary.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Set only after global_init succeeds, so Loaded can answer without triggering a load.
bool g_loaded = false;

template <class F>
bool Bind(void* object, F& slot, const char* name) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    return slot != nullptr;
}

bool BindAll(void* o, CurlLibrary& c) {
    // The chain stops at the first missing function, leaving the table partly filled.
    return Bind(o, c.global_init, "curl_global_init") && Bind(o, c.multi_init, "curl_multi_init") &&
           Bind(o, c.multi_cleanup, "curl_multi_cleanup") &&
           Bind(o, c.multi_add_handle, "curl_multi_add_handle") &&
           Bind(o, c.multi_remove_handle, "curl_multi_remove_handle") &&
           Bind(o, c.multi_perform, "curl_multi_perform") &&
           Bind(o, c.multi_info_read, "curl_multi_info_read") && Bind(o, c.easy_init, "curl_easy_init") &&
           Bind(o, c.easy_cleanup, "curl_easy_cleanup") && Bind(o, c.easy_setopt, "curl_easy_setopt") &&
           Bind(o, c.easy_getinfo, "curl_easy_getinfo") && Bind(o, c.easy_strerror, "curl_easy_strerror");
}

// Either build of the library serves: the OpenSSL one first, then the GnuTLS one.
const CurlLibrary* Load() {
    static CurlLibrary lib;
    std::string why = "not found";
    for (const char* file : {"libcurl.so.4", "libcurl-gnutls.so.4"}) {
        void* object = SDL_LoadObject(file);
        if (!object) continue;
        // Kept loaded for the rest of the process: its handles may live until exit.
        if (!BindAll(object, lib)) {
            why = std::string(file) + " lacks a function";
            SDL_UnloadObject(object);
            // Drops pointers into the library just unloaded before the next file is tried.
            lib = CurlLibrary{};
            continue;
        }
        if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error(std::string("network: ") + file + " could not start");
            // A failed initialisation ends the search; the next file is not tried.
            return nullptr;
        }
        g_loaded = true;
        return &lib;
    }
    Log::Error("network: cannot load libcurl (" + why + "); online features are off");
    return nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The static runs Load once, so a failure is neither retried nor logged again.
    static const CurlLibrary* lib = Load();
    return lib;
}

bool CurlLibrary::Loaded() {
    return g_loaded;
}

}  // namespace eng
