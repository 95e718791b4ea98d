# Runs one script under the terminal backend and compares its output,
# error output and exit status with the expected files beside it.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(stem ${SCRIPT} NAME_WE)
set(base ${dir}/${stem})

set(input_args)
if(EXISTS ${base}.in)
  set(input_args INPUT_FILE ${base}.in)
else()
  set(input_args INPUT_FILE /dev/null)
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${RUNTIME} -console ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                ${input_args}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
                TIMEOUT 50)

set(expected_status 0)
if(EXISTS ${base}.status)
  file(READ ${base}.status expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()

set(failed FALSE)
# A script without NAME.out must print nothing.
set(expected_out "")
if(EXISTS ${base}.out)
  file(READ ${base}.out expected_out)
endif()
if(NOT out STREQUAL expected_out)
  message(SEND_ERROR "standard output differs\n--- expected\n${expected_out}--- got\n${out}")
  set(failed TRUE)
endif()
if(EXISTS ${base}.err)
  file(READ ${base}.err expected_err)
  if(NOT err STREQUAL expected_err)
    message(SEND_ERROR "standard error differs\n--- expected\n${expected_err}--- got\n${err}")
    set(failed TRUE)
  endif()
elseif(NOT err STREQUAL "")
  message(SEND_ERROR "unexpected standard error:\n${err}")
  set(failed TRUE)
endif()
if(NOT status STREQUAL expected_status)
  message(SEND_ERROR "exit status ${status}, expected ${expected_status}")
  set(failed TRUE)
endif()
