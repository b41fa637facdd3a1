# Batches of a library's source files compiled as one file each. An optimised build spends
# most of a file's time instantiating the same Qt, QCoro and standard templates again: sixteen
# files of the application took 71 s of processor time one by one and 9 s as one batch. Day-to-
# day Debug trees keep one file per compile, so that an edit rebuilds only its file.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(tandrel_unity_default OFF)
else()
  set(tandrel_unity_default ON)
endif()
option(TANDREL_UNITY "Compile each library's sources in batches of 16" ${tandrel_unity_default})

# tandrel_unity(target [SKIP file…]): batches for the target. Files that keep a local helper
# of the same name as another file's (in an anonymous namespace) stay out of the batches.
function(tandrel_unity target)
  cmake_parse_arguments(PARSE_ARGV 1 unity "" "" "SKIP")
  if(NOT TANDREL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  if(unity_SKIP)
    set_source_files_properties(${unity_SKIP} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A coroutine frame of one file's function that holds another's local type is reported
    # once the two share a batch; it is harmless there.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
