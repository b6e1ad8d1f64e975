# The game's stage-creation for COUNT stage files of MODE from stage START (cmake -P):
# one tessra run seeded with SEED writes them in WORK; then the files move into OUT, and
# STAMP is written when all of them are there.

foreach(var TESSRA MODE START COUNT SEED WORK OUT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunStageCreation: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
math(EXPR end "${START} + ${COUNT} - 1")
execute_process(
  COMMAND ${TESSRA} --headless --create-stages ${MODE} ${START} ${COUNT} --seed ${SEED} --data-dir ${WORK}
  OUTPUT_FILE ${WORK}.log
  ERROR_FILE ${WORK}.log
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(STRINGS ${WORK}.log tail)
  list(LENGTH tail lines)
  if(lines GREATER 30)
    math(EXPR first "${lines} - 30")
    list(SUBLIST tail ${first} 30 tail)
  endif()
  string(REPLACE ";" "\n" tail "${tail}")
  message(FATAL_ERROR "Stage creation of mode ${MODE} from stage ${START} failed (${rc}); see ${WORK}.log:\n${tail}")
endif()

file(MAKE_DIRECTORY ${OUT})
foreach(n RANGE ${START} ${end})
  set(file ${WORK}/stage_${MODE}_${n}.plist)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Stage creation of mode ${MODE} wrote no stage_${MODE}_${n}.plist; see ${WORK}.log")
  endif()
  file(RENAME ${file} ${OUT}/stage_${MODE}_${n}.plist)
endforeach()
file(REMOVE_RECURSE ${WORK})
file(WRITE ${STAMP} "mode ${MODE}: stage files ${START}..${end}, seed ${SEED}\n")
