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
