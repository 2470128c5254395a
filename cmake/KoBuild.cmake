# ko_write_if_changed(<path> <content>...)
# Writes a file generated at configure time (the pieces of content joined) only when its
# content differs, so a new configure run leaves it, and everything built from it, up
# to date.
function(ko_write_if_changed path)
    string(CONCAT content ${ARGN})
    if(EXISTS ${path})
        file(READ ${path} old_content)
        if(old_content STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${path} "${content}")
endfunction()

# The installed program's own folder: the monitor, the programs that ship beside it and
# the alarm/ sounds, found through the program's folder at run time. On Linux a private
# folder with a link in bin/; on Windows the installation folder itself.
if(WIN32)
    set(KO_INSTALL_PROGRAM_DIR .)
else()
    set(KO_INSTALL_PROGRAM_DIR lib/warp-monitor)
endif()

# ko_install_beside_monitor(<target>...)
# Installs programs into the monitor's folder (the monitor itself, warp-export), each
# with a relative link in bin/ on Linux: a program finds what lies beside it through
# its real file, wherever the prefix is.
function(ko_install_beside_monitor)
    install(TARGETS ${ARGN} RUNTIME DESTINATION ${KO_INSTALL_PROGRAM_DIR})
    if(WIN32)
        return()
    endif()
    set(link_dir ${PROJECT_BINARY_DIR}/bin-links)
    file(MAKE_DIRECTORY ${link_dir})
    foreach(target ${ARGN})
        file(CREATE_LINK ../${KO_INSTALL_PROGRAM_DIR}/${target} ${link_dir}/${target} SYMBOLIC)
        install(FILES ${link_dir}/${target} DESTINATION bin)
    endforeach()
endfunction()
