# The guide's install recipe is the README's: the lines between <!-- installieren --> and
# <!-- /installieren --> are the same in both, so that the German copy never lags behind the
# one the set-up tests run.
#   cmake -DANLEITUNG=docs/Anleitung.md -DREADME=README.md -P rezept.cmake
cmake_minimum_required(VERSION 3.25)
function(rezept datei ergebnis)
  file(READ ${datei} text)
  string(FIND "${text}" "\n<!-- installieren -->\n" anfang)
  string(FIND "${text}" "\n<!-- /installieren -->\n" ende)
  if(anfang EQUAL -1 OR ende LESS anfang)
    message(FATAL_ERROR "${datei} has no install recipe between <!-- installieren --> and <!-- /installieren -->")
  endif()
  math(EXPR laenge "${ende} - ${anfang}")
  string(SUBSTRING "${text}" ${anfang} ${laenge} stueck)
  set(${ergebnis} "${stueck}" PARENT_SCOPE)
endfunction()
rezept(${README} readme)
rezept(${ANLEITUNG} anleitung)
if(NOT readme STREQUAL anleitung)
  message(FATAL_ERROR "The install recipe of ${ANLEITUNG} differs from the README's:\n"
                      "README:${readme}\nguide:${anleitung}")
endif()
message(STATUS "the guide's install recipe is the README's")
