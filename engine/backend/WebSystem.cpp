// engine/backend/WebSystem.cpp - what the browser build's C library declares but lacks
//
// Emscripten 3.1.6 declares getrandom() without defining it; getentropy() (the browser's
// crypto.getRandomValues) is there and gives the same bytes, 256 at a time. Compiled only in
// the browser build (cmake/Web.cmake).
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" {

// Fills the buffer from the browser's random source; flags do not matter there.
ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t chunk = length - done < 256 ? length - done : 256;
        if (getentropy(bytes + done, chunk) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += chunk;
    }
    return static_cast<ssize_t>(done);
}

}  // extern "C"
