target_sources(orv_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/codepage_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lock_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/private_folder_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_interface_posix.cpp
)
target_link_libraries(orv_core PUBLIC ${CMAKE_DL_LIBS})
