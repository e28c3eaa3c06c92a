# Each layer's headers are reachable only through its own target. The build
# tree holds one include folder per layer with a link to that layer's source
# folder alone, so a file can include only what the targets it links to
# export: a lower layer that includes a higher layer's header fails to build.
function(orv_layer_headers target folder)
  set(include_dir ${PROJECT_BINARY_DIR}/layer-include/${target})
  file(MAKE_DIRECTORY ${include_dir})
  if(NOT EXISTS ${include_dir}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${include_dir}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${include_dir})
  else()
    target_include_directories(${target} PUBLIC ${include_dir})
  endif()
endfunction()
