# Compiler settings shared by every target of the project.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
add_compile_definitions(QT_NO_KEYWORDS)

if(QUORVANE_SANITIZE)
  string(REPLACE "," ";" _qv_sanitizers "${QUORVANE_SANITIZE}")
  foreach(s IN LISTS _qv_sanitizers)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_definitions(QUORVANE_SANITIZED=1)
endif()

# Adds a GoogleTest program whose tests carry the given CTest label.
function(quorvane_add_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest Qt6::Core)
  # The discovered tests take single values only (lists are split); the test support finds the
  # source folder from a compiled-in path.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
endfunction()
