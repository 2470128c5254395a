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
# Installs programs into the monitor's folder, for example warp-export.
function(ko_install_beside_monitor)
    install(TARGETS ${ARGN} RUNTIME DESTINATION ${KO_INSTALL_PROGRAM_DIR})
endfunction()
