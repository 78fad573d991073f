# Warnings for the project's own targets only (not for imported ones).
option(LUMIDOC_WERROR "Treat the project's warnings as errors" OFF)
function(lumidoc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                         $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
                         -Wno-missing-field-initializers
                         $<$<BOOL:${LUMIDOC_WERROR}>:-Werror>)
endfunction()
