# The copy of a Markdown document that is installed: what is said for the
# source tree only (between "<!-- source-only -->" and "<!-- /source-only -->"
# lines: building, testing, the files of the tree) is left out, what is said
# for the install only (in a comment "<!-- installed-only" ... "-->") is
# shown, the paths of an install under /usr/local name the prefix it is
# installed under, and a link to a file that is not installed beside it
# becomes its plain text.
#
#   cmake -DIN=<source .md> -DOUT=<installed .md> -DPREFIX=<prefix>
#         -DINSTALLED=<names installed beside it, ;-separated> -P installed_doc.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${IN}" text)

set(open "<!-- source-only -->\n")
set(close "<!-- /source-only -->\n")
string(LENGTH "${close}" closeLength)
string(FIND "${text}" "${open}" at)
while(at GREATER -1)
  string(SUBSTRING "${text}" 0 ${at} head)
  string(SUBSTRING "${text}" ${at} -1 rest)
  string(FIND "${rest}" "${close}" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${IN}: a source-only part that does not end")
  endif()
  math(EXPR after "${end} + ${closeLength}")
  string(SUBSTRING "${rest}" ${after} -1 tail)
  set(text "${head}${tail}")
  string(FIND "${text}" "${open}" at)
endwhile()

set(open "<!-- installed-only\n")
string(LENGTH "${open}" openLength)
string(FIND "${text}" "${open}" at)
while(at GREATER -1)
  string(SUBSTRING "${text}" 0 ${at} head)
  math(EXPR inside "${at} + ${openLength}")
  string(SUBSTRING "${text}" ${inside} -1 rest)
  string(FIND "${rest}" "-->\n" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${IN}: an installed-only part that does not end")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} shown)
  math(EXPR after "${end} + 4")
  string(SUBSTRING "${rest}" ${after} -1 tail)
  set(text "${head}${shown}${tail}")
  string(FIND "${text}" "${open}" at)
endwhile()

# The markers by which the tests find a document's examples ("<!-- test: cron -->",
# "<!-- unit: docs/examples/... -->") mean nothing to a reader of the install.
string(REGEX REPLACE "(^|\n)<!-- [a-z]+: [^\n]*-->\n" "\\1" text "${text}")

# The blank lines around a part left out are one.
string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")

string(REPLACE "/usr/local/" "${PREFIX}/" text "${text}")
# A script's PATH names the programs' folder before cron's /usr/bin:/bin; in an
# install under /usr that is the same folder, named once.
string(REPLACE "PATH=/usr/bin:/usr/bin:/bin" "PATH=/usr/bin:/bin" text "${text}")

# A CMake list does not split inside square brackets, so the link marker "]("
# is set aside while the links are looked at.
string(REPLACE "](" "@LINK@(" text "${text}")
string(REGEX MATCHALL "@LINK@\\([^)# ]+\\)" links "${text}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
  string(REGEX REPLACE "^@LINK@\\((.*)\\)$" "\\1" target "${link}")
  if(target MATCHES "^[a-z]+:")
    continue()
  endif()
  # docs/x.md is installed as x.md, docs/pictures/y.png as pictures/y.png.
  string(REGEX REPLACE "^docs/" "" installed "${target}")
  if(installed IN_LIST INSTALLED)
    string(REPLACE "@LINK@(${target})" "@LINK@(${installed})" text "${text}")
  else()
    # [text](target) and ![alt](target) become text and alt.
    set(marker "@LINK@(${target})")
    string(LENGTH "${marker}" markerLength)
    string(FIND "${text}" "${marker}" at)
    while(at GREATER -1)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(FIND "${before}" "[" open REVERSE)
      math(EXPR start "${open} + 1")
      math(EXPR textLength "${at} - ${start}")
      string(SUBSTRING "${before}" ${start} ${textLength} linkText)
      if(open GREATER 0)
        math(EXPR bang "${open} - 1")
        string(SUBSTRING "${before}" ${bang} 1 previous)
        if(previous STREQUAL "!")
          set(open ${bang})
        endif()
      endif()
      string(SUBSTRING "${text}" 0 ${open} head)
      math(EXPR tailStart "${at} + ${markerLength}")
      string(SUBSTRING "${text}" ${tailStart} -1 tail)
      set(text "${head}${linkText}${tail}")
      string(FIND "${text}" "${marker}" at)
    endwhile()
  endif()
endforeach()
string(REPLACE "@LINK@(" "](" text "${text}")
file(WRITE "${OUT}" "${text}")
