# Warnings for the project's own targets only (not for imported ones).
function(lumidoc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                         $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
                         -Wno-missing-field-initializers)
endfunction()
