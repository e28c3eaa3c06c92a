# The inflaters of the WebAssembly build, compiled from Debian's sources of
# zlib and libdeflate, which tools/build-web.sh fetches (checked against
# their .dsc) into the build folder: ORV_WEB_SOURCES/zlib, .../libdeflate.
#
# Why these two: the ZIP reader streams large parts through zlib and
# inflates the parts it reads whole (every slide and notes part of an
# ordinary deck) in one call of libdeflate, as the Linux command does.
# Measured by bench/run-web-inflaters.sh over the 97,620 slide,
# relationship and notes parts (218 MiB inflated) of the thousand-deck
# batch, each inflated and checked: libdeflate as WebAssembly ~0.7 s, zlib
# as WebAssembly ~1.2 s, fflate (JavaScript from npm, which the core would
# call through an import) ~2.5 s, Node's native zlib ~1.1 s; libdeflate
# adds 15 KB gzipped to the page, zlib 17 KB, fflate 12 KB. Over the whole
# batch in Node the package took ~1.8 s with libdeflate beside zlib and
# ~2.3 s with zlib alone (CPU time; the command ~0.8 s). The browser's
# DecompressionStream answers asynchronously, which the core's synchronous
# reading of parts cannot wait for. Both libraries are small, well kept,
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
