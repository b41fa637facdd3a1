# One warning set for every target the project builds (the application, data, tests,
# benchmarks, fuzz targets and tools), set here once for the whole tree; Qt's and QCoro's
# headers come in as system headers and stay out of it. Warnings are errors, so that a
# warning such as -Wswitch's for an enum value no switch places stops the build.
# -DTANDREL_WERROR=OFF keeps them warnings in a local tree.
option(TANDREL_WERROR "Treat compiler warnings as errors" ON)
add_compile_options(-Wall -Wextra)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${TANDREL_WERROR})
