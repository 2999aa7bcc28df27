# A parametrised GoogleTest whose parameter has no printer shows it as its raw bytes ("40-byte
# object <69-87 55-19 …>") in every test list, ctest -N and failure message: nobody can tell which
# case failed. Each parameter type gets a name generator and a PrintTo.
# Run: cmake -DPROGRAMMES="tests_core;tests_cli" -P tests/noms_parametres.cmake
cmake_minimum_required(VERSION 3.25)
set(fautes "")
foreach(programme ${PROGRAMMES})
  execute_process(COMMAND ${programme} --gtest_list_tests OUTPUT_VARIABLE liste
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${programme} --gtest_list_tests : code ${code}")
  endif()
  string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" lignes "${liste}")
  list(APPEND fautes ${lignes})
endforeach()
if(fautes)
  list(JOIN fautes "\n" texte)
  message(FATAL_ERROR "Paramètres montrés en octets bruts :\n${texte}")
endif()
