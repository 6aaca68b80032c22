# SPDX-License-Identifier: GPL-2.0-or-later
# The jump's arithmetic gives the same bits on every build: no multiply and add fused into one
# rounding (which one compiler, CPU or -march does and another does not), no -ffast-math from
# CXXFLAGS reordering sums, and on 32-bit x86 SSE2's doubles instead of the x87's longer
# registers, which round twice.
add_compile_options(-ffp-contract=off -fno-fast-math)
# (Emscripten calls its WebAssembly "x86"; WebAssembly's doubles are IEEE's already.)
if(NOT EMSCRIPTEN AND (CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$" OR
   (CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4)))
  add_compile_options(-msse2 -mfpmath=sse)
endif()
