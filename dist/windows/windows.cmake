# The Windows build: the programs' icon and version information, and the
# portable zip (target windows_zip). Included by the top-level
# CMakeLists.txt when building for Windows.

# Gives target its icon, manifest and version information as a resource.
# The manifest declares long paths, UTF-8 as the code page, per-monitor DPI
# awareness and the supported systems; the linker adds none of its own.
function(mobrex_windows_resources target description)
    set(MOBREX_RC_NAME ${target})
    set(MOBREX_RC_DESCRIPTION "${description}")
    set(MOBREX_RC_ICON "${PROJECT_SOURCE_DIR}/dist/icons/mobrex.ico")
    set(MOBREX_RC_YEAR 2026)
    set(MOBREX_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/mobrex.manifest.in ${MOBREX_RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()

mobrex_windows_resources(mobrex "Mobrex, the level editor for the race maps of vezzo")
set_target_properties(mobrex PROPERTIES WIN32_EXECUTABLE ON)
mobrex_windows_resources(mobrex-map "mobrex-map, race maps of vezzo on the command line")

# The zip: the two programs, exactly the DLLs and plugins they load, Qt's
# licence notice, a README and the sample game folder. The compiler knows
# where its runtime DLLs are.
set(MOBREX_QT_WINDOWS_PREFIX "" CACHE PATH "The Qt for Windows prefix whose DLLs go into the zip")
set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" ABSOLUTE)
    list(APPEND runtime_dlls "${path}")
endforeach()
find_program(MOBREX_STRIP NAMES x86_64-w64-mingw32-strip)

set(MOBREX_ZIP_NAME mobrex-${PROJECT_VERSION}-windows-x64)
add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DQT_PREFIX=${MOBREX_QT_WINDOWS_PREFIX}
        "-DRUNTIME_DLLS=${runtime_dlls}"
        -DSTRIP=${MOBREX_STRIP}
        -DEDITOR=$<TARGET_FILE:mobrex>
        -DMAPTOOL=$<TARGET_FILE:mobrex-map>
        -DSTAGE=${CMAKE_BINARY_DIR}/zip/${MOBREX_ZIP_NAME}
        -DZIP=${CMAKE_BINARY_DIR}/${MOBREX_ZIP_NAME}.zip
        -DVERSION=${PROJECT_VERSION}
        -P ${PROJECT_SOURCE_DIR}/dist/windows/makezip.cmake
    DEPENDS mobrex mobrex-map
    COMMENT "Making ${MOBREX_ZIP_NAME}.zip"
    VERBATIM)
