# Fuzz targets. Each target is one source defining LLVMFuzzerTestOneInput. In an ordinary build
# (g++, with or without sanitizers) it links a small replay driver and its committed corpus runs
# as a CTest test labelled "fuzz". With -DQUORVANE_FUZZ=ON and clang (scripts/fuzz) it links
# libFuzzer and the same test replays the corpus once (-runs=0).
option(QUORVANE_FUZZ "Link the fuzz targets with libFuzzer (needs clang)" OFF)
if(QUORVANE_FUZZ)
  # Coverage feedback from every library, not just the target's own source.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(quorvane_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qv_fuzzsupport)
  if(QUORVANE_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 ${ARG_CORPUS})
  else()
    target_link_libraries(${name} PRIVATE qv_fuzzreplay)
    add_test(NAME fuzz.${name} COMMAND ${name} ${ARG_CORPUS})
  endif()
  # scripts/fuzz finds the program and the committed corpus here.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/${name}.txt
       CONTENT "$<TARGET_FILE:${name}>\n${ARG_CORPUS}\n")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
