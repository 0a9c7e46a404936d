// GCC's C++ runtime, when linked into the library, keeps each thread's exception state in
// thread-local storage, and Android loads a library with a TLS segment only from API 29. Defining
// the runtime's two accessors here keeps that part of it out of the link; the state lives behind a
// pthread key instead, as LLVM's runtime keeps it on Android.

#include <pthread.h>

#include <cstdlib>

namespace {

// At least as large as the runtime's per-thread record on every ABI: the caught exceptions, the
// uncaught count and, on 32-bit ARM, the exceptions being propagated.
struct ExceptionGlobals {
    void* slots[4];
};

pthread_key_t globalsKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        // Without it no exception could be thrown at all; there is no way on but to stop.
        if (pthread_key_create(&made, [](void* globals) { std::free(globals); }) != 0) std::abort();
        return made;
    }();
    return key;
}

void* threadGlobals() {
    const pthread_key_t key = globalsKey();
    void* globals = pthread_getspecific(key);
    if (globals) return globals;
    globals = std::calloc(1, sizeof(ExceptionGlobals));
    if (!globals || pthread_setspecific(key, globals) != 0) std::abort();
    return globals;
}

}  // namespace

// The runtime's own "fast" variant assumes the record exists; here both make it on first use.
extern "C" void* __cxa_get_globals() noexcept {
    return threadGlobals();
}

extern "C" void* __cxa_get_globals_fast() noexcept {
    return threadGlobals();
}
