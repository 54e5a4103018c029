# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A gzip and a brotli copy beside every file of the site that compresses:
# all but the PNGs. Usage: cmake -DSITE=... -DGZIP=... -DBROTLI=... -P Compress.cmake
file(GLOB files ${SITE}/*.html ${SITE}/*.js ${SITE}/*.wasm)
foreach(file IN LISTS files)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
