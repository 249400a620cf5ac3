# Makes the portable zip from the built programs (cmake -P, called by the
# windows_zip target with the variables it names). Unzipped anywhere, the
# programs find every DLL beside them and Qt finds its plugins in the
# platforms/ and styles/ folders beside the programs.
foreach(var SOURCE_DIR QT_PREFIX RUNTIME_DLLS EDITOR MAPTOOL STAGE ZIP VERSION)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "makezip.cmake: ${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE} ${STAGE}/platforms ${STAGE}/styles ${STAGE}/qt-source)

file(COPY ${EDITOR} ${MAPTOOL} DESTINATION ${STAGE})
# What the programs load, and nothing more: Qt's three libraries, the
# Windows platform and its native style, the offscreen platform that
# mobrex-map draws flag numbers on (text needs a platform's fonts, and no
# window is wanted), the compiler's runtime. The programs read and write
# PNG with what QtGui holds itself, so no image format plugin is needed.
file(COPY ${QT_PREFIX}/bin/Qt6Core.dll ${QT_PREFIX}/bin/Qt6Gui.dll ${QT_PREFIX}/bin/Qt6Widgets.dll ${RUNTIME_DLLS}
     DESTINATION ${STAGE})
file(COPY ${QT_PREFIX}/plugins/platforms/qwindows.dll ${QT_PREFIX}/plugins/platforms/qoffscreen.dll
     DESTINATION ${STAGE}/platforms)
file(COPY ${QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION ${STAGE}/styles)
if(STRIP)
    file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
    foreach(binary ${binaries})
        execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

# The sample game folder, byte for byte, and the JSON format that
# mobrex-map's help names, where it says.
file(COPY ${SOURCE_DIR}/sample DESTINATION ${STAGE})
file(COPY ${SOURCE_DIR}/docs/json.md DESTINATION ${STAGE}/docs)

# Qt's licence, where its source comes from and how it was built.
file(COPY ${SOURCE_DIR}/dist/windows/build-qt.sh ${SOURCE_DIR}/dist/windows/qt-directwrite-needs-direct2d.patch
          ${SOURCE_DIR}/dist/windows/mingw-toolchain.cmake
     DESTINATION ${STAGE}/qt-source)
file(READ ${SOURCE_DIR}/dist/windows/QT-NOTICE.txt notice)
set(licences "")
foreach(text LGPL-3 GPL-3)
    if(EXISTS /usr/share/common-licenses/${text})
        file(READ /usr/share/common-licenses/${text} body)
        string(APPEND licences "\n\n==================== ${text} ====================\n\n${body}")
    endif()
endforeach()
file(WRITE ${STAGE}/QT-LICENSE.txt "${notice}${licences}")
configure_file(${SOURCE_DIR}/dist/windows/README-windows.txt ${STAGE}/README.txt @ONLY NEWLINE_STYLE CRLF)

get_filename_component(stage_parent ${STAGE} DIRECTORY)
get_filename_component(stage_name ${STAGE} NAME)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${stage_name}
                WORKING_DIRECTORY ${stage_parent} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Made ${ZIP}")
