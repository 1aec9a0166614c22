// XXH3 (128 bits) computed by AVX2, where the build has it (RAF_XXH3_AVX2):
// the same hash as XXH3_128bits, for a processor that has AVX2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace raf {

void Xxh3Avx2(const uint8_t* bytes, size_t n, uint64_t& high, uint64_t& low);

}  // namespace raf
