# The inflaters of the WebAssembly build, compiled from Debian's sources of
# zlib and libdeflate, which tools/build-web.sh fetches (checked against
# their .dsc) into the build folder: ORV_WEB_SOURCES/zlib, .../libdeflate.
#
# Why these two: the ZIP reader streams large parts through zlib and
# inflates the parts it reads whole (every slide and notes part of an
# ordinary deck) in one call of libdeflate, as the Linux command does.
# Measured over the thousand-deck batch in Node (bench/run-web-bench.sh),
# libdeflate's whole-part inflating is what keeps the package near the
# command; an inflater in JavaScript called through an import (fflate)
# came out slower per part and adds its own script to the page, and the
# browser's DecompressionStream answers asynchronously, which the core's
# synchronous reads cannot wait for. Both libraries are small, well kept,
# and need nothing but the C library.
set(ORV_WEB_SOURCES "" CACHE PATH "Where tools/build-web.sh unpacked zlib and libdeflate")
set(ORV_WEB_WHOLE_INFLATER libdeflate CACHE STRING
    "What inflates a part read whole: libdeflate, or zlib as every other part (bench/run-web-inflaters.sh)")
set_property(CACHE ORV_WEB_WHOLE_INFLATER PROPERTY STRINGS libdeflate zlib)
foreach(package zlib libdeflate)
  if(NOT EXISTS ${ORV_WEB_SOURCES}/${package}/.unpacked)
    message(FATAL_ERROR "No ${package} sources in ORV_WEB_SOURCES (${ORV_WEB_SOURCES}): "
                        "build through tools/build-web.sh, which fetches them")
  endif()
endforeach()

set(zlib_dir ${ORV_WEB_SOURCES}/zlib)
# The library alone: inflating, the checksums and what they need (no gz*
# files, no deflating: nothing of ours compresses).
add_library(orv_web_zlib STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c
  ${zlib_dir}/inftrees.c ${zlib_dir}/zutil.c)
target_include_directories(orv_web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_definitions(orv_web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(orv_web_zlib PRIVATE -O3 -w)
add_library(ZLIB::ZLIB ALIAS orv_web_zlib)

set(libdeflate_dir ${ORV_WEB_SOURCES}/libdeflate)
add_library(orv_web_libdeflate STATIC
  ${libdeflate_dir}/lib/deflate_decompress.c ${libdeflate_dir}/lib/crc32.c
  ${libdeflate_dir}/lib/utils.c)
target_include_directories(orv_web_libdeflate SYSTEM PUBLIC ${libdeflate_dir})
target_compile_options(orv_web_libdeflate PRIVATE -O3 -w)
