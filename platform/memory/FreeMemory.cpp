#include "platform/memory/FreeMemory.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void releaseFreeMemory() {
#if defined(__GLIBC__)
    // Every whole free page of every arena, not only the heap's top.
    (void)::malloc_trim(0);
#endif
}

} // namespace platform
