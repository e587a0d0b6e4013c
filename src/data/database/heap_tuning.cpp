#include "data/database/heap_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brixo {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // A whole catalogue list stays in the heap rather than in a mapping of its own, and up to 64 MiB freed at
    // an arena's top stay there for the next emission.
    constexpr int mmapThreshold = 16 * 1024 * 1024;
    constexpr int trimThreshold = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
#endif
}

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace brixo
