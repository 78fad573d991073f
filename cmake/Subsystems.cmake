# lumidoc_add_subsystem_folders(): adds every folder below the current one that has a
# CMakeLists.txt. tests/, bench/ and fuzz/ keep one folder per subsystem, mirroring src/.
function(lumidoc_add_subsystem_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
