if(LUMIDOC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Coverage feedback for libFuzzer must come from the libraries too, not only the fuzz target.
if(LUMIDOC_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
