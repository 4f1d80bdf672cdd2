# Installs one menu entry, run by `cmake --install` and by CPack with the prefix of that install.
# The entry names its program bare when it lands in a folder of every desktop session's PATH,
# and by the path it was installed to otherwise (an install to ~/.local, /opt/norvane, ...), so
# the entry starts whatever the session's PATH says.
#
# Set before this script runs: norvane_entry (the entry as configured, Exec=@exec@),
# norvane_entry_out (where the final entry is written in the build folder), norvane_program, and
# norvane_bindir and norvane_applicationsdir as GNUInstallDirs gives them (relative to the
# prefix, or absolute).
cmake_policy(VERSION 3.25)
foreach(folder bindir applicationsdir)
  if(IS_ABSOLUTE "${norvane_${folder}}")
    set(${folder} "${norvane_${folder}}")
  else()
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${norvane_${folder}}")
  endif()
endforeach()

if(bindir MATCHES "^/(usr/(local/)?)?(bin|games)/*$")
  set(exec "${norvane_program}")
else()
  set(exec "${bindir}/${norvane_program}")
  string(REGEX REPLACE "/+" "/" exec "${exec}")
  # A path with a character the Exec key reserves is quoted, and inside the quotes ", `, $ and
  # \ are escaped; % is doubled, and the key's own string escapes every \ once more.
  if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()

file(READ "${norvane_entry}" entry)
string(REPLACE "@exec@" "${exec}" entry "${entry}")
file(WRITE "${norvane_entry_out}" "${entry}")
file(INSTALL DESTINATION "${applicationsdir}" TYPE FILE FILES "${norvane_entry_out}")
