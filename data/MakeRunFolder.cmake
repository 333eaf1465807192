# Fills the run folder: FILES_LIST is a file of lines "WHERE|NAME|SOURCE", WHERE one of lang, game
# (into that pack) or loose (into the run folder itself), NAME the file's path in the game's
# data tree. Each pack is made from a staging folder emptied first, so it holds exactly its files.
foreach(pack lang game)
    file(REMOVE_RECURSE ${STAGE_DIR}/${pack})
    file(MAKE_DIRECTORY ${STAGE_DIR}/${pack})
endforeach()
# The data tree and the packs are made anew; what the game itself writes into the run folder
# (its log, screenshots) stays.
file(REMOVE_RECURSE ${RUN_DIR}/Data ${RUN_DIR}/lang.dat ${RUN_DIR}/game.dat)
file(MAKE_DIRECTORY ${RUN_DIR})
file(STRINGS ${FILES_LIST} entries)
foreach(entry ${entries})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 where)
    list(GET parts 1 name)
    list(GET parts 2 source)
    if(where STREQUAL "loose")
        set(target ${RUN_DIR}/${name})
    else()
        set(target ${STAGE_DIR}/${where}/${name})
    endif()
    get_filename_component(folder ${target} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${source} ${target})
endforeach()
foreach(pack lang game)
    execute_process(COMMAND ${PACKER} ${RUN_DIR}/${pack}.dat ${STAGE_DIR}/${pack}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "packer failed for ${pack}.dat")
    endif()
endforeach()
