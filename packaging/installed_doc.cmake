# The copy of a Markdown document that is installed: the paths of an install
# under /usr/local name the prefix it is installed under, and a link to a file
# that is not installed beside it becomes its plain text.
#
#   cmake -DIN=<source .md> -DOUT=<installed .md> -DPREFIX=<prefix>
#         -DINSTALLED=<names installed beside it, ;-separated> -P installed_doc.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${IN}" text)
string(REPLACE "/usr/local/" "${PREFIX}/" text "${text}")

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
