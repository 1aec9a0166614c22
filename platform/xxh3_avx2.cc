// XXH3 of a whole image by the AVX2 vector unit: this file alone is built
// with -mavx2, and HashImage calls it only on a processor that has AVX2.
// xxHash gives the same hash whatever unit computes it; the library's own
// build uses SSE2 and takes about twice the instructions for the 2.2 MB an
// action hashes twice. Only xxHash's own inline functions are compiled
// here, so nothing else of the program gets AVX2 instructions.
#include "platform/xxh3_avx2.h"

#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

namespace raf {

void Xxh3Avx2(const uint8_t* bytes, size_t n, uint64_t& high, uint64_t& low) {
  const XXH128_hash_t h = XXH3_128bits(bytes, n);
  high = h.high64;
  low = h.low64;
}

}  // namespace raf
