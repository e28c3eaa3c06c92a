# Writes the bash completion from its template, with the formats' names that
# NAMES_PROGRAM prints (one a line) as the words --format completes.
# Usage: cmake -DNAMES_PROGRAM=… -DINPUT=… -DOUTPUT=… -P completion.cmake
execute_process(COMMAND ${NAMES_PROGRAM} OUTPUT_VARIABLE names RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NAMES_PROGRAM} failed: ${failed}")
endif()
string(STRIP "${names}" names)
# One word a line, as $'…' in bash reads "\n".
string(REPLACE "\n" "\\n" FORMAT_WORDS "${names}")
configure_file(${INPUT} ${OUTPUT} @ONLY)
