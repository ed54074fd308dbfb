# Checks what the importer plug-in exports and links: its dynamic symbol table defines exactly the
# C functions of the importer model, it needs no library but libplist, the platform layer and the
# C and C++ runtimes (and a sanitizer's), nothing it loads is Qt, and none of its code belongs to
# the application.
#   cmake -DPLUGIN=... -DNM=... -DREADELF=... -DLDD=... -P CheckImporterLinkage.cmake
set(expected
  AllocMetadataImporterPluginType DeallocMetadataImporterPluginType GetMetadataForFile
  MetadataImporterPluginAddRef MetadataImporterPluginFactory MetadataImporterPluginRelease
  MetadataImporterQueryInterface)

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run(defined ${NM} -D --defined-only ${PLUGIN})
string(REGEX MATCHALL "[^\n]+" lines "${defined}")
set(exported)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "The plug-in exports\n  ${exported}\ninstead of\n  ${expected}")
endif()

run(dynamic ${READELF} -d ${PLUGIN})
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" library "${entry}")
  if(NOT library MATCHES "^(libplist-2\\.0\\.so|libqvmdimporter\\.so|libstdc\\+\\+\\.so|libm\\.so|libgcc_s\\.so|libc\\.so|ld-linux|lib[atu]+san\\.so|libubsan\\.so)")
    message(FATAL_ERROR "The plug-in links ${library}")
  endif()
endforeach()

run(loaded ${LDD} ${PLUGIN})
if(loaded MATCHES "libQt")
  message(FATAL_ERROR "The plug-in loads Qt:\n${loaded}")
endif()

# The application's code lives in the namespace qv; the importer's own in qvimporter.
run(symbols ${NM} -C ${PLUGIN})
if(symbols MATCHES "[ :(<]qv::")
  message(FATAL_ERROR "The plug-in holds code of the application")
endif()
message(STATUS "The plug-in exports ${exported}")
