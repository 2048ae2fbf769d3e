// Memory policy of the programs. The elevation picture of a balcony is a few megabytes; with
// the C library's defaults every picture is a fresh mapping of the operating system, which is
// zeroed page by page on first touch and unmapped again when freed: that cost more than the
// painting itself. A higher threshold keeps such blocks in the heap and reuses them.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vc {

inline void bellekAyarla() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace vc
