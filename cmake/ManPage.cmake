# Writes the game's man page from its own --help and --version (run with cmake -P by the build).
# Inputs: HELP2MAN, GZIP, PROGRAM, VERSION, OUT (the .gz to write), WORK (a scratch folder).
#
# --help names the per-user data folder: the game runs with a home of its own here, and that
# home is written back as "~" so the page says what a player's machine has.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home --unset=XDG_DATA_HOME
    ${HELP2MAN} --no-info --section=6
    --include=${source}/packaging/zipline.h2m --output=${WORK}/zipline.6 ${PROGRAM}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not write the man page from ${PROGRAM} --help")
endif()
file(READ ${WORK}/zipline.6 page)
string(REPLACE "${WORK}/home" "~" page "${page}")
file(WRITE ${WORK}/zipline.6 "${page}")
# -n: no name or time stamp inside, so the same page packs the same.
execute_process(COMMAND ${GZIP} -9nf ${WORK}/zipline.6 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not pack the man page")
endif()
file(RENAME ${WORK}/zipline.6.gz ${OUT})
file(REMOVE_RECURSE ${WORK})
