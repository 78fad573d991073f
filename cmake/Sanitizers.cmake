if(LUMIDOC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # C hosts of the C++ library (the C API tests) need clang's C++ part of the UBSan runtime.
  set(clang_c_link $<AND:$<C_COMPILER_ID:Clang>,$<LINK_LANGUAGE:C>>)
  add_link_options($<${clang_c_link}:-fsanitize-link-c++-runtime> $<${clang_c_link}:-lstdc++>)
endif()

if(LUMIDOC_TSAN)
  if(LUMIDOC_SANITIZE)
    message(FATAL_ERROR "LUMIDOC_TSAN and LUMIDOC_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Coverage feedback for libFuzzer must come from the libraries too, not only the fuzz target.
if(LUMIDOC_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
