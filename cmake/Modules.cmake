find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# quillaban_module(NAME [FOLDERS folder...] [USES module...] [PACKAGES pkg-config-name...] [LIBRARIES library...]
#                  [OPENS pkg-config-name...])
#
# A static library of every source under FOLDERS (default: the current folder). USES is passed on to its users;
# PACKAGES and LIBRARIES stay its own. Of the packages in OPENS it takes the headers alone, as it opens their
# libraries when it first needs them.
function(quillaban_module name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;USES;PACKAGES;LIBRARIES;OPENS" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS .)
    endif()
    list(TRANSFORM ARG_FOLDERS APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_FOLDERS})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_LIBRARIES})
    foreach(package IN LISTS ARG_PACKAGES)
        pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        target_link_libraries(${name} PRIVATE PkgConfig::${package})
    endforeach()
    foreach(package IN LISTS ARG_OPENS)
        pkg_check_modules(${package} REQUIRED QUIET ${package})
        target_include_directories(${name} SYSTEM PRIVATE ${${package}_INCLUDE_DIRS})
        target_compile_options(${name} PRIVATE ${${package}_CFLAGS_OTHER})
    endforeach()
endfunction()
